#pragma once

#include <functional>
#include <optional>
#include <string>

namespace korvane {

// Why the window cannot start, asked before Qt is started: nothing says
// which display to use (no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM).
// `variable` reads the environment; nothing when the window can start.
std::optional<std::string> displayProblem(const std::function<std::optional<std::string>(const char*)>& variable);

}  // namespace korvane
