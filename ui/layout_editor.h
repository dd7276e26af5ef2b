#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/log_line.h"
#include "core/read_settings.h"
#include "datetime/clock_correction.h"
#include "input/file_read_settings.h"
#include "input/layout/file_layout.h"
#include "input/layout/layout_text.h"

namespace korvane {

// The parts of a file's layout the user sees and corrects.
enum class LayoutField {
    encoding,      // utf-8, latin1, utf-16le ...
    skipLines,     // lines before the label row (or the data)
    delimiter,     // one character, tab or space
    fixedColumns,  // 1-10,12-19: the characters of whitespace-aligned columns (delimiter space), or none
    decimal,       // . or ,
    timeColumns,   // 1,2
    timePattern,   // DD.MM.YYYY|hh:mm:ss
    timeStart,     // 2021-03-14 11:05:30.25: where relative times (ELAPSED) count from
    zone,          // wall-clock, in-timestamp, +01:00
    clock,         // the clock correction: none, +00:02:30, standard, a zone name
};

// The layout of one file as the user corrects it. It starts from what a
// read would use (the layout detected, or one loaded for the file); each
// corrected field other than the zone and the clock becomes a hint, and the
// layout is detected again with every hint given so far, so that the rest
// of the layout follows.
class LayoutEditor {
public:
    LayoutEditor(std::string path, FileReadSettings settings);

    const std::string& path() const noexcept { return path_; }
    const std::optional<FileLayout>& layout() const noexcept { return layout_; }
    const ClockCorrection& clock() const noexcept { return settings_.clock; }
    // Why there is no layout, or why the last correction was refused.
    const std::string& problem() const noexcept { return problem_; }
    // What detection noted about the layout.
    const std::vector<LogLine>& notes() const noexcept { return notes_; }

    // A field's text as the layout holds it now ("" without a layout).
    std::string field(LayoutField which) const;
    // Takes the user's text for a field. False, with problem() saying why,
    // for text the field cannot hold; nothing changes then.
    bool setField(LayoutField which, std::string_view text);

    // Takes the layout of a layout file's text. False, with problem()
    // saying why, for text that is not a layout.
    bool load(std::string_view text);
    // The layout file's text: the layout, its clock correction and the
    // file names it was made for.
    std::string saveText() const;
    // The glob of the file names the layout was made for: the loaded file's
    // own, else one made from this file's name.
    std::string filesGlob() const;

    // How a read of the file with this layout is made.
    FileReadSettings readSettings(const ReadSettings& read) const;

    // How a read with this layout takes the lines and fields of the file's
    // first block: one line each for the lines, the lines read past and the
    // fields of the data lines. Empty without a layout.
    std::vector<std::string> sampleLedger() const;

private:
    void detect();

    std::string path_;
    FileReadSettings settings_;  // the hints given so far, the clock
    std::optional<TimeZoneSetting> zone_;
    // Columns by position the user set, kept over the detections that follow.
    std::optional<std::vector<ColumnSpan>> fixedColumns_;
    std::optional<FileLayout> layout_;
    std::string problem_;
    std::vector<LogLine> notes_;
    std::string loadedFiles_;
};

// The zone of layout text ("wall-clock", "in-timestamp", "+01:00").
std::optional<TimeZoneSetting> zoneFromText(std::string_view text);

}  // namespace korvane
