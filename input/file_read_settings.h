#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/read_settings.h"
#include "datetime/clock_correction.h"
#include "input/layout/column_binding.h"
#include "input/layout/detect_layout.h"
#include "input/layout/file_layout.h"

namespace korvane {

// Everything the read of one file is read with: the options of the read, and
// what the user says about this file's layout.
struct FileReadSettings {
    ReadSettings read;
    // A whole layout (from --layout or the layout dialog): the file is read
    // with it, without detection.
    std::optional<FileLayout> layout;
    // Parts of the layout the user settled; detection decides the rest.
    LayoutHints hints;
    // Name every channel "<file name without extension>.<label>", so that
    // loggers that share channel names stay apart.
    bool labelPrefix = false;
    // Channels whose labels a labelled table lacks: read past and named, or
    // given new columns after the others (every channel of every file).
    NewLabels newLabels = NewLabels::readPast;
    // How the file's wall-clock times are read: as local time, shifted, as
    // standard time all year, or as another zone's.
    ClockCorrection clock;
};

// A file read with `read` and nothing said about its layout.
inline FileReadSettings fileReadSettings(const ReadSettings& read)
{
    FileReadSettings settings;
    settings.read = read;
    return settings;
}

// The settings a file is read with, asked for when its read starts.
using SettingsForFile = std::function<FileReadSettings(const std::string& path)>;

}  // namespace korvane
