#pragma once

// The sizes a reader can give the item and help texts, in percent, as browsers step them.
namespace ZoomSteps {

inline constexpr int Steps[] = {50, 67, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
inline constexpr int Normal = 100;

// The step nearest a percentage, as a value read from a settings file may be anything.
int nearest(int percent);
// The step `by` steps above (or below, when negative) the one nearest `percent`, within the
// smallest and the largest.
int from(int percent, int by);

} // namespace ZoomSteps
