#pragma once
// Layouts, column widths and report designs are drawn in twips: 1440 to the inch, so 15 to a pixel
// at 96 dots to the inch. Every conversion between the two goes through this pair; twips become
// the nearest whole pixel, halves away from zero.
#include <cmath>

namespace twips {
inline constexpr int perPixel = 15;
inline int toPixels(double twips) { return int(std::lround(twips / perPixel)); }
inline constexpr int fromPixels(int pixels) { return pixels * perPixel; }
}  // namespace twips
