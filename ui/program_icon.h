#pragma once

#include <QIcon>

namespace korvane {

// Korvane's own icon, drawn from the SVG built into the program.
QIcon programIcon();

}  // namespace korvane
