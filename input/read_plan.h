#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/read_settings.h"
#include "input/file_read_settings.h"
#include "input/layout/file_layout.h"
#include "input/layout/layout_field.h"

namespace korvane {

// What the user says about how some files are read: a layout loaded for
// them, or fields settled one by one (the options of korvane-cli, a layout
// loaded in the window); for every file, or for the files whose base name a
// glob matches.
struct LayoutOverride {
    std::string glob;  // empty: every file
    // A whole layout, and the name of the layout file it came from, which
    // the log gives with each file read with it (empty: none is named).
    std::optional<FileLayout> layout;
    std::string layoutFile;
    LayoutChoice choice;  // the fields settled
};

// The fields an override settles, in the order of LayoutField.
std::vector<LayoutField> settledFields(const LayoutOverride& override);

// How the files of a read are read: the read's options, what the user said
// of some files' layouts, and how channels are named.
struct ReadPlan {
    ReadSettings read;
    std::vector<LayoutOverride> overrides;  // a later one over an earlier
    // Name every channel "<file name without extension>.<label>".
    bool labelPrefix = false;
    // The user named the date format: a plain file it reads is read with it,
    // and it settles the order of day and month.
    bool dateFormatNamed = false;
    // Every channel of every file is wanted: a stream (standard input, a
    // pipe), whose labels are not known before it is read, gives its new
    // channels new columns.
    bool everyChannel = false;
};

// A plan of `read` alone: nothing said of any file's layout.
inline ReadPlan readPlanOf(const ReadSettings& read)
{
    ReadPlan plan;
    plan.read = read;
    return plan;
}

// The glob and the value of an option's text: "roof-*.csv=3" is glob
// "roof-*.csv" and value "3"; text without `=`, or with nothing before it,
// is a value for every file.
std::pair<std::string, std::string> splitGlob(std::string_view text);

// Whether a path is read as a stream: standard input ("-"), or anything but
// a regular file (a pipe, a device).
bool isStreamPath(std::string_view path);

// The settings the file at `path` is read with: the plan's, with every
// override that has no glob or whose glob matches the file's base name, a
// later one over an earlier.
FileReadSettings settingsForPath(std::string_view path, const ReadPlan& plan);

// The override whose layout the file at `path` is read with: the last one
// with a layout whose glob matches; nothing for none.
const LayoutOverride* layoutUsedFor(std::string_view path, const ReadPlan& plan);

// The overrides of the plan with a glob that matches the base name of none
// of `paths`: most likely mistyped.
std::vector<const LayoutOverride*> unmatchedOverrides(const ReadPlan& plan, std::span<const std::string> paths);

}  // namespace korvane
