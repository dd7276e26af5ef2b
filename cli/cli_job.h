#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/conversion.h"
#include "core/read_settings.h"
#include "core/save_settings.h"
#include "datetime/date_time_fields.h"
#include "input/read_plan.h"

namespace korvane {

// One column fill of the job: the label (matched as a substring) and the value.
struct FillRequest {
    std::string label;
    double value = 0;
};

// Whether the progress bar is drawn: only on a terminal, always, or never.
enum class ProgressMode { automatic, on, off };

// Everything a korvane-cli run does, in the order a user would click it in
// the window: label templates, output template, data files, column
// operations, outputs. Options the user did not give keep the window's
// defaults.
struct CliJob {
    ReadSettings read;
    SaveSettings save;
    bool outputDateFormatGiven = false;  // the output keeps its format whatever the files hold
    bool dateFormatGiven = false;        // a plain file that the format reads is read with it

    // How the files' layouts are read: overrides in command-line order.
    std::vector<LayoutOverride> overrides;
    bool detect = false;
    bool allLabels = false;
    bool labelPrefix = false;
    std::optional<DateTimeFields> writeDateFrom;  // the date only

    std::vector<std::string> labelTemplates;
    bool labelsOnly = false;
    std::optional<std::string> outputTemplate;
    std::vector<std::string> files;

    std::optional<Conversion> conversion;
    std::optional<std::string> mask;  // the proposed mask when not given
    std::vector<FillRequest> fills;
    bool onlyEmpty = false;
    bool fillBlanks = false;
    std::optional<std::chrono::seconds> maxGap;  // --fill-blanks fills only gaps up to this
    bool gaps = false;
    bool preview = false;

    std::optional<std::string> output;  // "-" for standard output
    std::optional<std::string> xmlOutput;

    bool quiet = false;
    // Any warning stops the job before it writes: nothing is written and the exit status is 1.
    bool strict = false;
    ProgressMode progress = ProgressMode::automatic;
};

// The output path that stands for standard output.
inline constexpr std::string_view stdoutPath = "-";

}  // namespace korvane
