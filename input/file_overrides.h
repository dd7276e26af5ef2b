#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/read_settings.h"
#include "datetime/clock_correction.h"
#include "input/file_read_settings.h"
#include "input/layout/detect_layout.h"
#include "input/layout/file_layout.h"

namespace korvane {

// What the user says about how some files are read (a layout option of
// korvane-cli such as --skip-lines or --clock, or a layout loaded in the
// window): for every file, or for the files whose base name matches a glob.
struct FileOverride {
    std::string option;  // "--skip-lines", for messages
    std::string glob;    // empty: every file
    std::optional<FileLayout> layout;
    LayoutHints hints;  // the hints the override gives
    std::optional<ClockCorrection> clock;
};

// The glob and the value of an option's text: "roof-*.csv=3" is glob
// "roof-*.csv" and value "3"; text without `=`, or with nothing before it,
// is a value for every file.
std::pair<std::string, std::string> splitGlob(std::string_view text);

// The settings the file at `path` is read with: `read` and `labelPrefix`,
// with every override that has no glob or whose glob matches the file's base
// name, a later one over an earlier.
FileReadSettings settingsForPath(std::string_view path, const ReadSettings& read,
                                 std::span<const FileOverride> overrides, bool labelPrefix);

}  // namespace korvane
