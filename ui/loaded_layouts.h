#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/read_settings.h"
#include "datetime/clock_correction.h"
#include "input/file_overrides.h"
#include "input/file_read_settings.h"
#include "input/layout/file_layout.h"

namespace korvane {

// The layouts the user loaded in the window: each is used for the files
// whose name its glob matches, on every read until they are cleared; a
// later one over an earlier. A value: a read takes its own copy.
class LoadedLayouts {
public:
    // `source` names the layout file in the log.
    void add(std::string source, std::string glob, FileLayout layout, std::optional<ClockCorrection> clock);
    void clear() { layouts_.clear(); }
    bool empty() const noexcept { return layouts_.empty(); }

    // How the file at `path` is read: with `read`, and with the last layout
    // whose glob matches its name. `source` names that layout (empty: none).
    struct Use {
        FileReadSettings settings;
        std::string source;
        std::string glob;
    };
    Use settingsFor(const std::string& path, const ReadSettings& read) const;

private:
    struct Loaded {
        std::string source;
        FileOverride override;
    };
    std::vector<Loaded> layouts_;
};

// The line the log gets for each file read with a loaded layout.
std::string layoutUsedLine(std::string_view source, std::string_view glob);

// A glob for the files named like `fileName`: every run of digits becomes
// `*` ("roof-2024-03.csv": "roof-*-*.csv"), so a logger's later files match.
std::string fileNamePattern(std::string_view fileName);

// The file name of a path, without its folder.
std::string baseName(std::string_view path);

}  // namespace korvane
