#pragma once

#include <span>
#include <string_view>

#include "ui/control_builder.h"

namespace korvane {

// Ids of the main window's controls.
namespace mainId {
inline constexpr int close = 1;
inline constexpr int fillDatabase = 1001;
inline constexpr int log = 1003;
inline constexpr int databasePath = 1005;
inline constexpr int interval = 1008;
inline constexpr int templatePath = 1009;
inline constexpr int readLabelTemplate = 1010;
inline constexpr int dataPath = 1011;
inline constexpr int readCsvData = 1012;
inline constexpr int saveXml = 1013;
inline constexpr int saveCsv = 1015;
inline constexpr int clearCsvData = 1016;
inline constexpr int delimiter = 1017;
inline constexpr int startEval = 1018;
inline constexpr int endEval = 1019;
inline constexpr int bracketEnable = 1020;
inline constexpr int convertUnits = 1021;
inline constexpr int conversion = 1022;
inline constexpr int fillBlanks = 1023;
inline constexpr int labelMask = 1024;
inline constexpr int writeDateFrom = 1027;
inline constexpr int dateFormat = 1032;
inline constexpr int timeDelimiter = 1033;
inline constexpr int writeStartDate = 1034;
inline constexpr int reduction = 1035;
inline constexpr int setOutputTemplate = 1036;
inline constexpr int splitOutput = 1037;
inline constexpr int lineLabel = 1038;
inline constexpr int fillValue = 1039;
inline constexpr int previewData = 1040;
inline constexpr int labelsOnly = 1041;
inline constexpr int forceTime = 1043;
}  // namespace mainId

// Client size of the main window in dialog units.
inline constexpr int mainWindowWidth = 435;
inline constexpr int mainWindowHeight = 270;

// Every control of the main window in tab order, then the static texts.
std::span<const ControlSpec> mainWindowLayout();

// What a box holds, as its tooltip says.
struct ControlTip {
    int id;
    std::string_view text;
};
std::span<const ControlTip> mainWindowTips();

// The controls a read disables.
std::span<const int> controlsLockedWhileReading();

}  // namespace korvane
