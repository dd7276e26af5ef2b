#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/log_line.h"
#include "datetime/clock_correction.h"
#include "input/file_read_settings.h"
#include "input/layout/file_layout.h"
#include "input/layout/layout_field.h"
#include "input/read_plan.h"
#include "session/layout_preview.h"

namespace korvane {

// The layout of one file as the user corrects it (the File Layout dialog).
// It starts from what a read would use: the layout detected, or one loaded
// for the file. Each corrected field other than the zone and the clock is
// settled, and the layout is detected again with every field settled so
// far, so that the rest of the layout follows.
class LayoutDraft {
public:
    LayoutDraft(std::string path, FileReadSettings settings);

    const std::string& path() const noexcept { return path_; }
    const std::optional<FileLayout>& layout() const noexcept { return layout_; }
    const ClockCorrection& clock() const noexcept { return settings_.clock; }
    // Why there is no layout, or why the last correction was refused; option
    // references in it (see optionRef) are for the front end to name.
    const std::string& problem() const noexcept { return problem_; }
    // What detection noted about the layout.
    const std::vector<LogLine>& notes() const noexcept { return notes_; }

    // A field's text as the layout holds it now ("" without a layout; the
    // clock correction always).
    std::string field(LayoutField which) const;
    // Takes the user's text for a field. False, with the refusal, for text
    // the field cannot hold; nothing changes then.
    std::optional<LayoutFieldRefusal> setField(LayoutField which, std::string_view text);

    // Takes the layout of a layout file's text. False, with problem()
    // saying why, for text that is not a layout.
    bool load(std::string_view text);
    // The layout file's text: the layout, its clock correction and the
    // file names it was made for.
    std::string saveText() const;
    // The glob of the file names the layout was made for: the loaded file's
    // own, else one made from this file's name.
    std::string filesGlob() const;

    // How the file is read with this layout: the override a read takes for it.
    LayoutOverride readOverride() const;
    // The layout with its clock correction as a layout loaded for the files
    // `glob` matches, named after the file it came from.
    LayoutOverride loadedOverride(std::string layoutFile, std::string glob) const;

    // How a read of the file with this layout takes the lines and fields of
    // the file's first block: one line each for the lines, the lines read
    // past and the fields of the data lines. Empty without a layout.
    std::vector<std::string> sampleLedger() const;
    // The first `count` lines of the file as the layout reads them (without
    // a layout: as UTF-8, every line preamble).
    std::vector<PreviewLine> preview(int count) const;

private:
    void detect();

    std::string path_;
    FileReadSettings settings_;  // the fields settled so far, the clock
    std::optional<TimeZoneSetting> zone_;
    // Columns by position the user set, kept over the detections that follow.
    std::optional<std::vector<ColumnSpan>> fixedColumns_;
    std::optional<FileLayout> layout_;
    std::string problem_;
    std::vector<LogLine> notes_;
    std::string loadedFiles_;
    std::string head_;  // the file's first bytes, for the preview
};

// A glob for the files named like `fileName`: every run of digits becomes
// `*` ("roof-2024-03.csv": "roof-*-*.csv"), so a logger's later files match.
std::string fileNamePattern(std::string_view fileName);

}  // namespace korvane
