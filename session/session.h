#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/conversion.h"
#include "core/message_log.h"
#include "core/question.h"
#include "core/read_settings.h"
#include "core/save_settings.h"
#include "core/time_series_table.h"
#include "core/xml_document.h"
#include "input/read_control.h"
#include "input/read_plan.h"
#include "input/read_report.h"
#include "output/csv_writer.h"
#include "output/output_template.h"
#include "session/clipboard.h"
#include "session/file_layout_report.h"
#include "session/layout_draft.h"

namespace korvane {

// How a read of several files was started. The read command (and the batch
// front end) and a drop onto the window tell their results in slightly
// different words.
enum class ReadOrigin { command, drop };

// How a front end follows and stops a read of several files.
struct FilesReadControl {
    // Ends the whole read: the file being read stops, no further file starts.
    std::stop_token cancel;
    // The stop token of each file, asked for when the file starts: a stop
    // ends that file only, and the read goes on with the next one.
    std::function<std::stop_token(std::size_t file)> stopFor;
    // Progress within file `file` of `files`, once per block read.
    std::function<void(std::size_t file, std::size_t files, const ReadProgress&)> progress;
    // The report of each data file, as soon as it is read.
    std::function<void(const ReadReport&)> fileRead;
    // The plan the first file is read with: the session's as it stood when
    // the read was asked for, before the read's thread started. The later
    // files take the session's plan as it stands when each starts.
    std::optional<ReadPlan> firstPlan;
};

// What a read of several files decided, for the front end to apply: the
// date format a search found (the later files are read with it, and so is
// the output unless its format was named), and the first day read.
struct ReadOutcome {
    bool allRead = true;  // no file failed
    std::optional<DateFormat> formatFound;
    std::optional<TimeValue> firstDay;
};

// One working session: the table, the XML tree, the label files a template
// is made from, and every command a front end offers on them. Both front
// ends are thin adapters over it. A command reports through the log it is
// given; none throws for bad input. Commands run one at a time.
class Session {
public:
    TimeSeriesTable& table() noexcept { return table_; }
    const TimeSeriesTable& table() const noexcept { return table_; }
    XmlDocument& xml() noexcept { return xml_; }
    const XmlDocument& xml() const noexcept { return xml_; }

    // The plan files are read with (see ReadPlan). A read takes it anew as
    // each of its files starts, so that a change made while a read runs
    // applies from the next file on. These three may be called from any thread.
    void setReadPlan(ReadPlan plan);
    ReadPlan readPlan() const;
    // The read's options alone, the rest of the plan as it stands.
    void setReadSettings(const ReadSettings& read);

    // Reads the files in order: a path whose file name ends in ".xml" into
    // the XML tree, every other path as a data file, each with its result
    // line, then the elapsed time. A file that fails does not stop the
    // others. A date format the search found is carried to the next files.
    // A file read with a layout loaded from a layout file says so first.
    // `only` (optional) is a last override for the files of this read alone.
    ReadOutcome readFiles(std::span<const std::string> paths, ReadOrigin origin, const FilesReadControl& control,
                          MessageLog& log, const std::optional<LayoutOverride>& only = std::nullopt);

    // "Read Label Template" once a file is chosen (empty: none was): adds the
    // file to the label files and makes the union of their label lines the
    // table's labels. Each label file gives the label row its layout has
    // (see mergeLabelFiles). Returns false when nothing or not everything
    // was read.
    bool readLabelTemplate(std::string_view path, MessageLog& log);

    // Labels only: the label lines of the files (with the label files kept
    // from before), read in byte order of their paths, go to the clipboard
    // and become the table's labels; the label files are emptied. Returns
    // false when a file could not be read or the clipboard refused the text.
    bool readLabelsOnly(std::span<const std::string> paths, Clipboard& clipboard, MessageLog& log);

    // The union of the channels of the label files and of the regular files
    // among `paths` (a stream's channels become columns as it is read), in
    // that order, becomes the table's labels, so that a read of the files
    // takes every channel of every file. The label files are kept. Returns
    // false when a file could not be read.
    bool takeAllLabels(std::span<const std::string> paths, MessageLog& log);

    // Layouts loaded for the files their globs match (the window's "Load
    // Layout..."): each is used on every read of those files, a later one over
    // an earlier, and the log names it with each file, until they are cleared.
    void loadLayout(LayoutOverride loaded);
    // Clears them; false when none was loaded.
    bool clearLoadedLayouts();
    bool hasLoadedLayouts() const;

    // The layout of the file at `path` as a read under the plan would take
    // it, to be corrected field by field (the File Layout dialog).
    LayoutDraft draftLayout(const std::string& path) const;

    // How the file at `path` would be read under the plan: its layout (found,
    // or given for it), and how a read takes its first block.
    FileLayoutReport findLayout(const std::string& path) const;

    // Warns of each override of the plan whose glob matches the base name of
    // none of `paths`, naming the fields it settles: it is most likely
    // mistyped, and is used for no file.
    void warnOfUnmatchedGlobs(std::span<const std::string> paths, MessageLog& log) const;

    // "Set Output Template" once a file is chosen (empty: none was).
    TemplateResult setOutputTemplate(std::string_view path, Question& question, MessageLog& log);

    // "Clear CSV Data": no rows and no labels; the output template stays.
    void clearData();

    void convertUnits(std::optional<Conversion> conversion, std::string_view maskText, MessageLog& log);
    // Writes `value` into the columns whose label contains `label`; returns
    // the number of entries written.
    std::size_t fillColumns(std::string_view label, double value, bool onlyEmpty, MessageLog& log);
    // Carries values forward into empty entries; with `maxGap` only into gaps
    // no longer than it.
    bool fillBlanks(MessageLog& log, std::optional<std::chrono::seconds> maxGap = std::nullopt);
    // Logs each column's gaps longer than twice `interval` (twice the
    // column's median step for no interval), the longest first listed.
    void reportGaps(Interval interval, MessageLog& log) const;
    void preview(MessageLog& log) const;

    // Writes the table as CSV; `progress` (optional) is told the rows written.
    // A save that would replace a file the session read (see inputs()) is
    // refused with an error naming both, before anything is written.
    bool saveCsv(std::string_view path, const SaveSettings& settings, MessageLog& log,
                 const SaveProgress& progress = {}) const;
    // Writes the XML tree; refused, as saveCsv is, over a file the session
    // read. Nothing is written, and a file at `path` keeps what it held,
    // when the tree is empty (a warning says so) or when the read of an XML
    // file stopped since the tree was last cleared (an error names it).
    bool saveXml(std::string_view path, MessageLog& log) const;
    void clearXml();

    // The files the table's rows and the tree were read from, as given
    // (since the table or the tree was last cleared): a save must not
    // replace them.
    std::vector<std::string> inputs() const;

    // A layout file's text as the override it stands for: the layout, its
    // clock correction; `error` says why, with the line, when it is no layout.
    static std::optional<LayoutOverride> layoutFileOverride(std::string_view text, std::string& error);
    // Why `settings` cannot be saved because their delimiter stands inside
    // every timestamp their date format writes; nothing when they can.
    static std::optional<std::string> delimiterProblem(const SaveSettings& settings);

    // The line the Fill Value dialog (and korvane-cli after each --fill)
    // shows for the entries a fill wrote.
    static std::string fillResultLine(std::size_t entries);
    // The value the Fill Value dialog's text stands for (see fillValueFromText).
    static double fillValueOf(std::string_view text);
    // "Preview Data" of `table` (the session's, or a copy a front end shows
    // while a read runs): its first rows, in the log.
    static void previewTable(const TimeSeriesTable& table, MessageLog& log);

private:
    bool readXml(const std::string& path, MessageLog& log);
    FileReadSettings settingsFor(const std::string& path) const;
    // The plan's settings of each file, as the label merge asks for them.
    SettingsForFile labelFileSettings() const;

    TimeSeriesTable table_;
    XmlDocument xml_;
    // The files whose label lines make the next template: the templates read
    // so far, or the last data file read.
    std::vector<std::string> labelFiles_;
    // The data files read into the table since it was last cleared, and the
    // XML files read into the tree.
    std::vector<std::string> dataFiles_;
    std::vector<std::string> xmlFiles_;
    // The first XML file whose read failed since the tree was last cleared.
    std::optional<std::string> xmlFileNotRead_;
    mutable std::mutex planMutex_;
    ReadPlan plan_;
};

// Whether `output` may be written: false, with an error line naming both
// logged, when it would replace one of `inputs` (the same file, or the same
// path once links are resolved). A front end checks its outputs with it
// before it reads anything.
bool outputSparesInputs(std::string_view output, std::span<const std::string> inputs, MessageLog& log);

// Whether a path is read as XML: its file name ends in ".xml" (in any case).
bool isXmlPath(std::string_view path);

}  // namespace korvane
