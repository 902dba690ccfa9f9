#pragma once

#include <QImage>
#include <vector>

// A slowly turning glowing orb with two orbiting sparks.
namespace OrbAnimation {

inline constexpr int frameCount = 20;
inline constexpr int delayCentiseconds = 9;

// The orb alone on a transparent canvas, at a phase in [0, 1) of its loop.
QImage orb(int diameter, double phase);

// One 100 x 80 frame: the orb in a round window with a metal bezel, transparent outside it.
QImage frame(int index);
std::vector<QImage> frames();

} // namespace OrbAnimation
