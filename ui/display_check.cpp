#include "ui/display_check.h"

namespace korvane {

std::optional<std::string> displayProblem(const std::function<std::optional<std::string>(const char*)>& variable)
{
    // A platform named outright (offscreen, minimal, xcb, wayland) is Qt's
    // to check; otherwise a desktop session names its display.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const std::optional<std::string> value = variable(name);
        if (value && !value->empty())
            return std::nullopt;
    }
    return std::string("korvane: no desktop session to show the window in (neither DISPLAY nor WAYLAND_DISPLAY is "
                       "set); use korvane-cli to read and align files without a window.");
}

}  // namespace korvane
