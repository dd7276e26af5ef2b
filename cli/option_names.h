#pragma once

#include <string>
#include <string_view>

#include "core/option_ref.h"
#include "input/layout/layout_field.h"

namespace korvane {

// The flag of korvane-cli that sets a layout field: --input-delimiter for
// the delimiter, --decimal-comma for the decimal mark, --time-pattern ...;
// empty for a field only a layout file sets (the zone).
std::string_view flagOf(LayoutField field) noexcept;

// How korvane-cli names the option of a reference in a message of the
// engine (see optionRef): its flag with the value to give, or, for what
// only a layout file holds, that line of a layout given with --layout
// ("--layout (zone = ...)").
std::string optionName(OptionName option);

// A message of the engine with its option references written as flags.
std::string withFlags(std::string_view text);

}  // namespace korvane
