#pragma once

#include <QString>

namespace korvane {

// A reading as the grid shows it, the same in every locale: plain decimals
// with at most six places and no trailing zeros ("21.5", "-0.000125",
// "1250"); magnitudes of 1e15 and more in the shortest exponent form that
// reads back exactly; "nan" and "inf" as such.
QString valueText(double value);

}  // namespace korvane
