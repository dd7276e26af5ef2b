#pragma once

#include <cstddef>
#include <string>

namespace korvane {

// The number that stands for an absent value in written text.
inline constexpr double absentValue = -999.0;

// The most decimals a value is written with.
inline constexpr int maxDecimals = 15;

// Room formatValue needs: the largest double in fixed notation with the most
// decimals, a sign and padding.
inline constexpr std::size_t maxValueText = 340;

// Writes `v` as C's "%5.2f" would (fixed, two decimals, rounded exactly,
// left-padded with spaces to five characters), independent of the locale,
// except that a value that rounds to zero has no sign (-0.001 is " 0.00").
// `out` must hold maxValueText characters; returns the length written.
std::size_t formatValue(double v, char* out) noexcept;
std::string formatValue(double v);

// The same with `decimals` decimals (0 to maxDecimals), as "%5.<decimals>f",
// and no sign on a value that rounds to zero.
std::size_t formatValue(double v, int decimals, char* out) noexcept;

}  // namespace korvane
