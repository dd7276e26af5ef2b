#pragma once

#include <map>
#include <span>
#include <string_view>

#include <QString>

#include "ui/dialog_units.h"

class QWidget;

namespace korvane {

enum class ControlKind {
    button,         // push button
    defaultButton,  // the dialog's default push button
    edit,           // one-line text box, scrolling horizontally
    listBox,        // unsorted list with a vertical scroll bar
    sortedListBox,
    comboBox,  // editable drop-down box
    checkBox,
    timePicker,  // time of day with spin buttons
    datePicker,  // short date with a drop-down calendar
    groupBox,
    text,  // static text, sized to its caption
    icon,  // the program's icon
};

// One control of a dialog layout: place and size in dialog units.
struct ControlSpec {
    int id;                 // 0 for static texts without an id
    std::string_view name;  // the object name, which says what the control is; empty for static texts
    ControlKind kind;
    std::string_view caption;
    int x, y, width, height;  // width 0: as wide as the caption
    bool hidden = false;
    bool disabled = false;
};

// Creates the controls on `parent` in the order given, which is also their
// tab order, and returns them by id. Each is named by its name; static
// texts without one "static:<caption>".
std::map<int, QWidget*> buildControls(QWidget* parent, std::span<const ControlSpec> layout, const DialogUnits& units);

// Fixes the dialog's client size in dialog units.
void setDialogSize(QWidget* dialog, int width, int height, const DialogUnits& units);

}  // namespace korvane
