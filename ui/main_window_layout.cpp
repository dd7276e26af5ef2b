#include "ui/main_window_layout.h"

#include <array>

namespace korvane {

namespace {

using K = ControlKind;
// Names for the two flags that end an entry, which would otherwise be a bare "true, true". An
// entry that is shown but disabled has to write "false, disabled", because the flags go by
// position.
constexpr bool hidden = true;
constexpr bool disabled = true;

constexpr std::array<ControlSpec, 50> layout{{
    {1, "close", K::defaultButton, "Close", 384, 7, 44, 14},
    {1001, "fillDatabase", K::button, "Fill Database", 277, 40, 50, 14},
    {1003, "log", K::listBox, "", 7, 113, 421, 150},
    {1002, "selectCsv", K::button, "Select CSV", 162, 207, 61, 14, hidden, disabled},
    {1005, "databasePath", K::edit, "", 50, 189, 104, 14, hidden, disabled},
    {1006, "selectDatabase", K::button, "Select Database", 163, 189, 61, 14, hidden, disabled},
    {1007, "clearDatabase", K::button, "Clear Database", 230, 189, 61, 14, hidden, disabled},
    {1008, "interval", K::comboBox, "", 7, 7, 69, 14},
    {1009, "templatePath", K::edit, "", 7, 22, 104, 14},
    {1010, "readLabelTemplate", K::button, "Read &Label Template", 119, 23, 75, 14},
    {1011, "dataPath", K::edit, "", 7, 39, 104, 14},
    {1012, "readCsvData", K::button, "&Read CSV Data", 119, 40, 75, 14},
    {1013, "saveXml", K::button, "Save to XML", 200, 40, 75, 14},
    {1014, "saveToDatabase", K::button, "Save to Database", 229, 206, 75, 14, hidden, disabled},
    {1015, "saveCsv", K::button, "&Save to CSV", 200, 57, 75, 14},
    {1016, "clearCsvData", K::button, "Clear CSV Data", 119, 57, 75, 14},
    {1017, "delimiter", K::edit, "", 295, 76, 15, 14},
    {1018, "startEval", K::timePicker, "", 7, 79, 70, 15, false, disabled},
    {1019, "endEval", K::timePicker, "", 7, 95, 70, 15, false, disabled},
    {1020, "bracketEnable", K::checkBox, "Enable", 9, 65, 37, 10},
    {1021, "convertUnits", K::button, "Convert Units", 329, 23, 100, 14},
    {1022, "conversion", K::comboBox, "", 329, 40, 100, 14},
    {1024, "labelMask", K::edit, "", 329, 57, 100, 14},
    {1023, "fillBlanks", K::button, "Fill Blanks", 119, 74, 75, 14},
    {1025, "writeDateMonth", K::edit, "", 267, 159, 25, 14, hidden, disabled},
    {1026, "writeDateDay", K::edit, "", 313, 159, 25, 14, hidden, disabled},
    {1028, "writeDateYear", K::edit, "", 367, 159, 25, 14, hidden, disabled},
    {1027, "writeDateFrom", K::checkBox, "Write date starting at:", 270, 96, 85, 10},
    {1032, "dateFormat", K::comboBox, "", 119, 95, 85, 14},
    {1033, "timeDelimiter", K::checkBox, "Time Delimiter", 371, 78, 60, 10},
    {1034, "writeStartDate", K::datePicker, "", 358, 94, 70, 15, false, disabled},
    {0, "", K::groupBox, "Bracket Evaluation Time", 7, 56, 107, 56},
    {1035, "reduction", K::comboBox, "", 130, 7, 69, 14},
    {1037, "splitOutput", K::comboBox, "", 200, 23, 66, 14},
    {1036, "setOutputTemplate", K::button, "Set Output Template", 200, 74, 75, 14},
    {1038, "lineLabel", K::checkBox, "Line Label", 315, 122, 47, 10, hidden},
    {1039, "fillValue", K::button, "Fill Value", 277, 57, 50, 14},
    {1040, "previewData", K::button, "Preview Data", 329, 7, 50, 14},
    {1043, "forceTime", K::checkBox, "Force Time", 55, 65, 51, 10},
    {1041, "labelsOnly", K::checkBox, "Labels Only", 280, 9, 47, 10},
    {0, "", K::text, "< Data Interval", 77, 9, 0, 8},
    {0, "", K::text, "< CSV Delimiter", 311, 79, 0, 8},
    {0, "", K::text, "Start Eval", 79, 82, 0, 8},
    {0, "", K::text, "End Eval", 79, 98, 0, 8},
    {1029, "writeDateMonthCaption", K::text, "MM", 253, 162, 0, 8, hidden, disabled},
    {1030, "writeDateDayCaption", K::text, "DD", 299, 162, 0, 8, hidden, disabled},
    {1031, "writeDateYearCaption", K::text, "YYYY", 347, 162, 0, 8, hidden, disabled},
    {0, "", K::text, "< Date Format", 207, 97, 0, 8},
    {0, "", K::text, "< Average/Sample Data", 200, 9, 0, 8},
    {0, "", K::text, "< Split Output File", 269, 25, 0, 8},
}};

// Ids of controls, in no order that matters to a lookup by id. The count has to match the list:
// with too few names the rest would be filled with 0, the id that the unnamed texts carry.
constexpr std::array<int, 12> locked{mainId::clearCsvData,      mainId::convertUnits, mainId::fillBlanks,
                                     mainId::readLabelTemplate, mainId::saveCsv,      mainId::saveXml,
                                     mainId::setOutputTemplate, mainId::dateFormat,   mainId::conversion,
                                     mainId::labelMask,         mainId::fillDatabase, mainId::fillValue};

constexpr std::array<ControlTip, 13> tips{{
    {mainId::interval, "Data interval: the step that every reading's time is snapped to when files are read"},
    {mainId::reduction, "Average/Sample: how the readings within one interval become one value"},
    {mainId::templatePath, "Label template: the file whose label line names the table's columns"},
    {mainId::dataPath, "Data files: the file read last, or the folder of the files read last"},
    {mainId::splitOutput, "Split Output File: one saved CSV file, or a new file every few days or every month"},
    {mainId::conversion, "Conversion: the change of units that Convert Units makes"},
    {mainId::labelMask, "Label mask: Convert Units changes the columns whose label contains this text"},
    {mainId::delimiter, "CSV delimiter: the character between the fields of the saved CSV file"},
    {mainId::startEval, "Start Eval: the time of day the daily evaluation window opens (with Enable ticked)"},
    {mainId::endEval, "End Eval: the time of day the daily evaluation window closes (with Enable ticked)"},
    {mainId::dateFormat, "Date format: how the dates of the files read and of the saved file are written"},
    {mainId::writeStartDate, "The first date written when \"Write date starting at:\" is ticked"},
    {mainId::databasePath, "Database file"},
}};

}  // namespace

std::span<const ControlTip> mainWindowTips()
{
    // The view points at a table that lasts as long as the program, so callers may keep it without
    // copying.
    return tips;
}

std::span<const ControlSpec> mainWindowLayout()
{
    return layout;
}

std::span<const int> controlsLockedWhileReading()
{
    // Gives the ids alone; disabling these controls and enabling them again is up to the caller.
    return locked;
}

}  // namespace korvane
