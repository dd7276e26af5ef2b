#pragma once

#include <string>
#include <string_view>

#include "core/option_ref.h"
#include "input/layout/layout_field.h"

namespace korvane {

// How the window shows a layout field: the File Layout dialog's box for it.
struct FieldCaption {
    LayoutField field;
    const char* name;     // the box's object name: "layoutField.<name>"
    const char* caption;  // its label, with the & of its shortcut
    const char* tip;
};

// The boxes of the File Layout dialog, in the order it shows them.
const FieldCaption& captionOf(LayoutField field);
extern const FieldCaption fieldCaptions[11];

// How the window names the option of a reference in a message of the
// engine (see optionRef): the File Layout dialog's box for a layout field
// ("Timestamp pattern" in File Layout…), the date-format box, Load Layout….
std::string windowOptionName(OptionName option);

// A message of the engine with its option references in the window's words.
std::string withWindowNames(std::string_view text);

}  // namespace korvane
