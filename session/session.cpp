#include "session/session.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <map>
#include <string>

#include "core/elapsed_text.h"
#include "core/limits.h"
#include "core/option_ref.h"
#include "core/quoted_name.h"
#include "core/text_fit.h"
#include "input/data_file_reader.h"
#include "input/file_labels.h"
#include "input/layout/column_binding.h"
#include "input/layout/layout_text.h"
#include "input/read_ledger.h"
#include "input/xml/xml_reader.h"
#include "ops/fill_blanks.h"
#include "ops/fill_columns.h"
#include "ops/gap_report.h"
#include "ops/preview.h"
#include "ops/unit_conversion.h"
#include "output/csv_writer.h"
#include "output/output_over_input.h"
#include "output/timestamp_delimiter.h"
#include "output/xml_writer.h"

namespace korvane {

namespace {

// Names the file the log's lines are about while it lives.
class SubjectScope {
public:
    SubjectScope(MessageLog& log, std::string_view path) : log_(log) { log_.setSubject(path); }
    SubjectScope(const SubjectScope&) = delete;
    SubjectScope& operator=(const SubjectScope&) = delete;
    // Sets the subject to empty rather than back to an earlier one, so these scopes must not be
    // nested.
    ~SubjectScope() { log_.setSubject({}); }

private:
    MessageLog& log_;
};

long long secondsSince(std::chrono::steady_clock::time_point start)
{
    // The cast drops the fraction: 15.9 seconds count as 15.
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
}

// The line a read command or a drop appends for a data file's result.
std::string_view resultLine(ReadResult result, ReadOrigin origin)
{
    switch (result) {
    case ReadResult::stopped:
        return "Data entry stopped by manual command.";
    case ReadResult::failed:
        return origin == ReadOrigin::drop
                   ? "There was an error while reading data.  Please check that this is a valid data file."
                   : "There was an error while reading data.";
    case ReadResult::finished:
        break;
    }
    return "Finished reading file.";
}

Severity resultSeverity(ReadResult result)
{
    // A stopped read is no error here, just as it does not turn the result of readFiles false.
    return result == ReadResult::failed ? Severity::error : Severity::info;
}

// Nodes below a node, the node and the runs of mixed content's text not
// counted: elements, comments, declarations and processing instructions.
std::size_t elementsBelow(const XmlNode& node)
{
    std::size_t count = 0;
    std::vector<const XmlNode*> pending{node.firstChild.get()};
    while (!pending.empty()) {
        const XmlNode* n = pending.back();
        pending.pop_back();
        for (; n; n = n->nextSibling.get()) {
            if (!isXmlText(*n))
                ++count;
            if (n->firstChild)
                pending.push_back(n->firstChild.get());
        }
    }
    return count;
}

// Channels are told apart by their file's name: two files of one name in
// different folders put their readings into the same columns, which the
// user is told when the second starts.
class LabelPrefixes {
public:
    void note(const std::string& path, const FileReadSettings& settings, MessageLog& log)
    {
        const std::string prefix = labelPrefix(path, settings);
        if (prefix.empty())
            return;
        const auto [first, isFirst] = firstPathOf_.try_emplace(prefix, path);
        if (!isFirst && first->second != path)
            log.append(Severity::warning,
                       fitText(quotedName(path) + " gives its channels the same prefix '" + prefix + "' as " +
                                   quotedName(first->second) + ": their readings share columns.",
                               limits::maxQuotedLineBytes));
    }

private:
    std::map<std::string, std::string> firstPathOf_;
};

// What became of the label list, without claiming the labels of a file
// that could not be read.
std::string labelListSavedLine(bool allRead)
{
    return allRead ? "The label list has been saved."
                   : "The label list has been saved without the labels of the files that could not be read.";
}

}  // namespace

bool isXmlPath(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // A name that is nothing but ".xml" does not count, and the check keeps the subtraction below
    // from wrapping around on shorter names.
    if (name.size() <= 4)
        return false;
    constexpr std::string_view xml = ".xml";
    const std::string_view extension = name.substr(name.size() - xml.size());
    // Setting bit 0x20 turns an ASCII capital into its small letter and leaves the full stop as it
    // is, so ".XML" matches too.
    return std::equal(extension.begin(), extension.end(), xml.begin(), xml.end(),
                      [](char a, char b) { return (a | 0x20) == b; });
}

bool Session::readXml(const std::string& path, MessageLog& log)
{
    const std::size_t before = elementsBelow(xml_.root());
    const XmlReadResult read = readXmlFile(xml_, path);
    const std::size_t elements = elementsBelow(xml_.root()) - before;
    for (const std::string& warning : read.warnings)
        log.append(Severity::warning, "XML file " + quotedName(path) + ": " + warning + ".");
    if (read.warningsLeftOut > 0)
        log.append(Severity::warning, "XML file " + quotedName(path) + ": " + std::to_string(read.warningsLeftOut) +
                                          " more warnings like these are not shown.");
    if (!read) {
        log.append(Severity::error, "Problem reading XML file " + quotedName(path) + ": " + read.problem + ".");
        if (!xmlFileNotRead_)
            xmlFileNotRead_ = path;
    }
    log.append(Severity::info, "Read " + std::to_string(elements) + " XML elements from " + quotedName(path) + ".");
    return static_cast<bool>(read);
}

void Session::setReadPlan(ReadPlan plan)
{
    std::lock_guard lock(planMutex_);
    plan_ = std::move(plan);
}

ReadPlan Session::readPlan() const
{
    std::lock_guard lock(planMutex_);
    return plan_;
}

void Session::setReadSettings(const ReadSettings& read)
{
    std::lock_guard lock(planMutex_);
    plan_.read = read;
}

FileReadSettings Session::settingsFor(const std::string& path) const
{
    std::lock_guard lock(planMutex_);
    return settingsForPath(path, plan_);
}

SettingsForFile Session::labelFileSettings() const
{
    return [plan = readPlan()](const std::string& path) { return settingsForPath(path, plan); };
}

void Session::warnOfUnmatchedGlobs(std::span<const std::string> paths, MessageLog& log) const
{
    const ReadPlan plan = readPlan();
    for (const LayoutOverride* o : unmatchedOverrides(plan, paths)) {
        std::string settled;
        if (o->layout)
            settled = optionRef("layout");
        for (LayoutField field : settledFields(*o))
            settled += (settled.empty() ? "" : ", ") + optionRef(layoutFieldKey(field));
        log.append(Severity::warning,
                   settled + ": '" + o->glob + "' matches the name of none of the files; it is not used.");
    }
}

void Session::loadLayout(LayoutOverride loaded)
{
    std::lock_guard lock(planMutex_);
    plan_.overrides.push_back(std::move(loaded));
}

bool Session::clearLoadedLayouts()
{
    std::lock_guard lock(planMutex_);
    const std::size_t before = plan_.overrides.size();
    std::erase_if(plan_.overrides, [](const LayoutOverride& o) { return !o.layoutFile.empty(); });
    return plan_.overrides.size() != before;
}

bool Session::hasLoadedLayouts() const
{
    std::lock_guard lock(planMutex_);
    return std::any_of(plan_.overrides.begin(), plan_.overrides.end(),
                       [](const LayoutOverride& o) { return !o.layoutFile.empty(); });
}

LayoutDraft Session::draftLayout(const std::string& path) const
{
    return LayoutDraft(path, settingsFor(path));
}

void Session::previewTable(const TimeSeriesTable& table, MessageLog& log)
{
    previewData(table, log);
}

FileLayoutReport Session::findLayout(const std::string& path) const
{
    const FileReadSettings settings = settingsFor(path);
    FileLayoutReport found;
    const LayoutDetection detection = detectFileLayout(path, settings);
    if (!detection.layout) {
        found.refusal = detection.refusal.message();
        return found;
    }
    found.layout = detection.layout;
    found.notes = detection.notes;
    found.layoutText = layoutText(*detection.layout);
    const ReadReport sample = readFileSample(path, settings);
    found.ledger = ledgerLines(sample);
    for (const LogLine& line : sample.messages)
        if (line.severity >= Severity::warning &&
            std::find(detection.notes.begin(), detection.notes.end(), line) == detection.notes.end())
            found.sampleWarnings.push_back(line);
    return found;
}

std::optional<LayoutOverride> Session::layoutFileOverride(std::string_view text, std::string& error)
{
    LayoutTextParse parsed = parseLayoutText(text);
    if (!parsed.layout) {
        error = parsed.error;
        return std::nullopt;
    }
    LayoutOverride o;
    o.layout = std::move(parsed.layout);
    o.choice.clock = parsed.extras.clock;
    return o;
}

std::optional<std::string> Session::delimiterProblem(const SaveSettings& settings)
{
    return delimiterInTimestamp(settings);
}

double Session::fillValueOf(std::string_view text)
{
    return fillValueFromText(text);
}

std::string Session::fillResultLine(std::size_t entries)
{
    return korvane::fillResultLine(entries);
}

ReadOutcome Session::readFiles(std::span<const std::string> paths, ReadOrigin origin, const FilesReadControl& control,
                               MessageLog& log, const std::optional<LayoutOverride>& only)
{
    const auto start = std::chrono::steady_clock::now();
    LabelPrefixes prefixes;
    ReadOutcome outcome;
    bool& allRead = outcome.allRead;
    std::optional<DateFormat> carried;  // a format the search found, for the files after it
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        if (control.cancel.stop_requested())
            break;
        // The file stops on its own stop or on the whole read's.
        std::stop_source fileStop;
        auto requestStop = [&fileStop] { fileStop.request_stop(); };
        std::stop_callback onCancel(control.cancel, requestStop);
        std::optional<std::stop_callback<decltype(requestStop)>> onFileStop;
        if (control.stopFor)
            onFileStop.emplace(control.stopFor(i), requestStop);
        ReadControl fileControl;
        fileControl.stop = fileStop.get_token();
        if (control.progress)
            fileControl.progress = [&control, i, n = paths.size()](const ReadProgress& p) {
                control.progress(i, n, p);
            };
        const SubjectScope subject(log, path);
        if (isXmlPath(path)) {
            xmlFiles_.push_back(path);
            allRead = readXml(path, log) && allRead;
            continue;
        }
        if (origin == ReadOrigin::command)
            log.append(Severity::info, "Reading file " + shownName(path));
        // The plan as it stands when the file starts.
        ReadPlan plan = i == 0 && control.firstPlan ? *control.firstPlan : readPlan();
        if (only)
            plan.overrides.push_back(*only);
        if (const LayoutOverride* used = layoutUsedFor(path, plan); used && !used->layoutFile.empty())
            log.append(Severity::info, "Layout '" + used->layoutFile + "' (for " +
                                           (used->glob.empty() ? std::string("*") : used->glob) +
                                           ") used for this file.");
        FileReadSettings settings = settingsForPath(path, plan);
        prefixes.note(path, settings, log);
        if (carried)
            settings.read.dateFormat = carried;
        labelFiles_.assign(1, path);
        dataFiles_.push_back(path);
        ReadReport report = readDataFile(path, table_, settings, fileControl, log);
        if (report.formatFound)
            outcome.formatFound = carried = report.formatFound;
        if (report.firstDay && !outcome.firstDay)
            outcome.firstDay = report.firstDay;
        log.append(resultSeverity(report.result), resultLine(report.result, origin));
        allRead = allRead && report.result != ReadResult::failed;
        if (control.fileRead)
            control.fileRead(report);
    }
    const long long elapsed = secondsSince(start);
    if (origin == ReadOrigin::command) {
        log.appendAndSelect(Severity::info, elapsedText(ElapsedLine::readCommand, elapsed));
    } else {
        if (paths.size() > 1)
            log.append(Severity::info, "Finished reading files");
        if (elapsed > 15)
            log.append(Severity::info, elapsedText(ElapsedLine::drop, elapsed));
        log.selectLast();
    }
    return outcome;
}

bool Session::readLabelTemplate(std::string_view path, MessageLog& log)
{
    if (path.empty()) {
        log.appendAndSelect(Severity::error, "ERROR: Label file name not entered.");
        return false;
    }
    if (path.size() > limits::maxPathBytes) {
        // A cut name would name another file.
        log.appendAndSelect(Severity::error, "ERROR: Label file name too long.");
        return false;
    }
    log.append(Severity::info, fitText("Entered file " + quotedName(path), limits::maxEnteredLineBytes));
    labelFiles_.emplace_back(path);
    bool allRead = true;
    adoptLabels(table_, mergeLabelFiles(labelFiles_, labelFileSettings(), log, allRead), log);
    log.appendAndSelect(allRead ? Severity::info : Severity::warning, labelListSavedLine(allRead));
    return allRead;
}

bool Session::readLabelsOnly(std::span<const std::string> paths, Clipboard& clipboard, MessageLog& log)
{
    bool ok = true;
    for (const std::string& path : paths) {
        if (path.size() > limits::maxPathBytes) {
            log.append(Severity::error, "ERROR: Label file name too long.");
            ok = false;
            continue;
        }
        labelFiles_.push_back(path);
    }
    std::sort(labelFiles_.begin(), labelFiles_.end());
    bool allRead = true;
    std::vector<std::string> labels = mergeLabelFiles(labelFiles_, labelFileSettings(), log, allRead);
    labelFiles_.clear();
    std::string text;
    for (std::size_t i = 0; i < labels.size(); ++i)
        text += labels[i] + (i + 1 < labels.size() ? ", " : " ");
    if (clipboard.setText(text)) {
        log.append(Severity::info, "The label list has been sent to the clipboard.");
        adoptLabels(table_, std::move(labels), log);
        log.appendAndSelect(allRead ? Severity::info : Severity::warning,
                            labelListSavedLine(allRead) + " The KVN is ready to receive data files.");
    } else {
        log.append(Severity::error, "The label list could not be sent to the clipboard; no labels were taken.");
        ok = false;
    }
    log.append(Severity::info, "Label template mode disabled.");
    if (paths.size() > 1)
        log.append(Severity::info, "Finished reading files");
    log.selectLast();
    return ok && allRead;
}

bool Session::takeAllLabels(std::span<const std::string> paths, MessageLog& log)
{
    std::vector<std::string> files = labelFiles_;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(files),
                 [](const std::string& path) { return !isStreamPath(path); });
    bool allRead = true;
    adoptLabels(table_, mergeLabelFiles(files, labelFileSettings(), log, allRead, labelFiles_.size()), log);
    log.append(Severity::info,
               "The label list holds the channels of every file: " + std::to_string(table_.labels.size()) + " labels.");
    return allRead;
}

TemplateResult Session::setOutputTemplate(std::string_view path, Question& question, MessageLog& log)
{
    // The qualifier is needed: inside the class the bare name finds this method, which hides the
    // function of the same name. The same goes for the other korvane:: calls below.
    return korvane::setOutputTemplate(table_, path, log, question);
}

void Session::clearData()
{
    table_.clearRows();
    table_.clearLabels();
    dataFiles_.clear();
}

void Session::convertUnits(std::optional<Conversion> conversion, std::string_view maskText, MessageLog& log)
{
    korvane::convertUnits(table_, conversion, maskText, log);
}

std::size_t Session::fillColumns(std::string_view label, double value, bool onlyEmpty, MessageLog& log)
{
    return korvane::fillColumns(table_, label, value, onlyEmpty, log);
}

bool Session::fillBlanks(MessageLog& log, std::optional<std::chrono::seconds> maxGap)
{
    const bool filled = korvane::fillBlanks(table_, log, maxGap);
    log.selectLast();
    return filled;
}

void Session::reportGaps(Interval interval, MessageLog& log) const
{
    const int seconds = info(interval).seconds;
    // An interval without a positive length in seconds passes no spacing on to findGaps.
    const std::optional<std::chrono::seconds> spacing =
        seconds > 0 ? std::optional(std::chrono::seconds(seconds)) : std::nullopt;
    const std::vector<ColumnGaps> gaps = findGaps(table_, spacing);
    for (const ColumnGaps& column : gaps) {
        // The gaps name their column by its index in the table's labels, so the labels must not
        // change between the search and this loop.
        log.append(Severity::info, gapHeadingLine(table_.labels[column.column], column));
        for (const Gap& gap : column.longest)
            log.append(Severity::info, gapLine(gap));
    }
    log.selectLast();
}

void Session::preview(MessageLog& log) const
{
    previewData(table_, log);
}

bool Session::saveCsv(std::string_view path, const SaveSettings& settings, MessageLog& log,
                      const SaveProgress& progress) const
{
    const bool saved = writeCsv(table_, path, settings, log, progress, inputs());
    log.selectLast();
    return saved;
}

bool Session::saveXml(std::string_view path, MessageLog& log) const
{
    if (!outputSparesInputs(path, inputs(), log))
        return false;
    // An output written from a tree that lacks a file's nodes would replace
    // what the file held with less than was asked for.
    if (xmlFileNotRead_) {
        log.appendAndSelect(Severity::error, "ERROR: The XML file " + quotedName(*xmlFileNotRead_) +
                                                 " was not read whole, so the XML output " + quotedName(path) +
                                                 " was not written and keeps what it held.");
        return false;
    }
    if (!xml_.root().firstChild) {
        log.appendAndSelect(Severity::warning, "No XML file was read, so there is no XML tree to write; the XML "
                                               "output " +
                                                   quotedName(path) + " was not written.");
        return false;
    }
    return writeXmlFile(xml_, path, log);
}

void Session::clearXml()
{
    korvane::clearXml(xml_);
    xmlFiles_.clear();
    xmlFileNotRead_.reset();
}

std::vector<std::string> Session::inputs() const
{
    std::vector<std::string> files = dataFiles_;
    files.insert(files.end(), xmlFiles_.begin(), xmlFiles_.end());
    return files;
}

bool outputSparesInputs(std::string_view output, std::span<const std::string> inputs, MessageLog& log)
{
    const std::optional<std::string> input = inputWrittenOver(output, inputs);
    if (input)
        log.appendAndSelect(Severity::error, outputIsInputLine(output, *input));
    return !input;
}

}  // namespace korvane
