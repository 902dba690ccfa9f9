#pragma once

#include <QImage>
#include <vector>

// The fire window's three animations: a fire, a burning word and a small burning cross that
// closes the window. Each loops without a seam: every moving part turns a whole number of times.
namespace FireAnimations {

inline constexpr int fireFrameCount = 14;
inline constexpr int fireDelayCentiseconds = 7;
std::vector<QImage> fire(); // 80 x 80

inline constexpr int wordFrameCount = 9;
inline constexpr int wordDelayCentiseconds = 7;
std::vector<QImage> word(); // 160 x 50

inline constexpr int emberFrameCount = 9;
inline constexpr int emberDelayCentiseconds = 6;
std::vector<QImage> ember(); // 25 x 25

} // namespace FireAnimations
