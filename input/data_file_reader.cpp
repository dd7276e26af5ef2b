#include "input/data_file_reader.h"

#include <chrono>
#include <string>

#include "core/elapsed_text.h"
#include "core/limits.h"
#include "datetime/local_time.h"
#include "input/alignment/aligner.h"
#include "input/labels/label_line.h"
#include "input/labels/label_list_reader.h"
#include "input/layout/column_binding.h"
#include "input/layout/plain_header.h"
#include "input/records/line_filter.h"
#include "input/records/plain_record_parser.h"
#include "input/source/byte_source.h"
#include "input/source/line_blocks.h"

namespace korvane {

namespace {

// The start of a file that its layout is decided from.
constexpr std::size_t headBytes = 64 * 1024;

// Passes every line on to the front end's log and keeps it in the report.
class ReportLog : public MessageLog {
public:
    ReportLog(MessageLog& inner, ReadReport& report) : inner_(inner), report_(report) {}
    void add(Severity severity, std::string_view text, bool select) override
    {
        report_.messages.push_back({severity, std::string(text)});
        inner_.add(severity, text, select);
    }
    void selectLast() override { inner_.selectLast(); }

private:
    MessageLog& inner_;
    ReadReport& report_;
};

std::string twoDigits(long long value)
{
    std::string text = std::to_string(value);
    if (value >= 0 && text.size() < 2)
        text.insert(0, 1, '0');
    return text;
}

std::string timeRead(std::string_view prefix, TimeValue time)
{
    DateTimeFields f = localFields(time);
    std::string year = std::to_string(f.year);
    if (f.year >= 0 && year.size() < 4)
        year.insert(0, 4 - year.size(), '0');
    return std::string(prefix) + twoDigits(f.day) + "/" + twoDigits(f.month) + "/" + year + " " + twoDigits(f.hour) +
           ":" + twoDigits(f.minute) + ":" + twoDigits(f.second);
}

// Whether a line after the label line is one a data line would be: not
// blank, not a note, long enough, with a delimiter.
bool looksLikeData(const Line& line)
{
    const std::string_view text = line.text;
    return line.lengthWithEnd() >= shortestDataLine && !isMarkedLine(text) &&
           text.find_first_of(",;\t") != std::string_view::npos;
}

// The start of the file as whole lines: its first block, and more until it
// holds `headBytes` or the file ends. A first block that is long enough is
// used where the reader holds it, until the reader's next block.
struct Head {
    std::string_view text;
    bool ended = false;  // the whole file is in `text`
    std::string gathered;
};

void readHead(LineBlockReader& reader, Head& head)
{
    std::string_view block;
    if (!reader.next(block)) {
        head.ended = true;
        return;
    }
    if (block.size() >= headBytes) {
        head.text = block;
        return;
    }
    head.gathered.assign(block);
    while (head.gathered.size() < headBytes) {
        if (!reader.next(block)) {
            head.ended = true;
            break;
        }
        head.gathered.append(block);
    }
    head.text = head.gathered;
}

// What the lines read past were, when there were any.
std::string readPastLine(const LinesReadPast& past)
{
    if (past.total() == 0)
        return {};
    std::string line = "Read past " + std::to_string(past.total()) + " lines without readings:";
    const char* separator = " ";
    auto part = [&](std::uint64_t count, const std::string& what) {
        if (count == 0)
            return;
        line += separator + std::to_string(count) + " " + std::string(what);
        separator = ", ";
    };
    part(past.marked, "notes or status lines");
    part(past.tooShort, "too short for a date and time");
    part(past.noDelimiter, "without a delimiter");
    part(past.beforeEarliestYear, "dated before " + std::to_string(earliestReadingYear));
    part(past.outsideWindow, "outside the evaluation window");
    part(past.unreadable, "without a readable date and time");
    part(past.invalidTime, "with a date or time that names no moment");
    part(past.blank, "blank");
    return line + ".";
}

class FileRead {
public:
    FileRead(std::string_view path, TimeSeriesTable& table, const ReadSettings& settings, const ReadControl& control,
             MessageLog& log)
        : path_(path), table_(table), settings_(settings), control_(control), log_(log, report_)
    {}

    ReadReport run()
    {
        log_.append(Severity::info, "Start Read File " + path_);
        if (path_.size() > limits::maxPathBytes)
            return fail("Error opening input data file- the file name is longer than " +
                        std::to_string(limits::maxPathBytes) + " characters.");
        if (table_.labels.empty())
            log_.append(Severity::info, "Column label template not found- will use current file as template.");
        started_ = std::chrono::steady_clock::now();

        std::string error;
        std::optional<ByteSource> source = ByteSource::open(path_, error);
        if (!source)
            return fail("Error opening input data file: " + error);
        LineBlockReader reader(*source, limits::maxLabelLineBytes);
        Head head;
        readHead(reader, head);
        if (reader.lineTooLong())
            return fail("Error reading input data file: first line longer than " +
                        std::to_string(limits::maxLabelLineBytes) + " bytes. Data was not imported");
        if (reader.readError())
            return fail("Error opening input data file: " + source->errorText());
        if (head.text.empty())
            return fail("Error reading input data file: the file is empty. Data was not imported");
        reader.setLineLimit(limits::maxDataLineBytes);

        LineCursor lines(head.text);
        Line header;
        lines.next(header);
        const std::size_t afterHeader = head.text.size() - (lines.rest().size());
        std::optional<PlainRecordParser> parser = decideLayout(header.text, lines);
        if (!parser)
            return finishFailed();

        Aligner aligner(table_, std::move(columnOf_), settings_, report_, log_);
        RecordBlock records;
        records.width = parser->layout().width;
        bool stopped = control_.stop.stop_requested();
        if (!stopped) {
            parser->parseBlock(head.text.substr(afterHeader), records);
            aligner.take(records);
            tellProgress(reader, *source);
        }

        std::string_view block;
        while (!head.ended && !stopped) {
            if (control_.stop.stop_requested()) {
                stopped = true;
                break;
            }
            if (!reader.next(block))
                break;
            records.clear();
            parser->parseBlock(block, records);
            aligner.take(records);
            tellProgress(reader, *source);
        }
        aligner.finish();
        if (reader.lineTooLong()) {
            log_.appendAndSelect(Severity::error, "ERROR reading input data file- a line is longer than " +
                                                      std::to_string(limits::maxDataLineBytes) +
                                                      " bytes; the rest of the file was not read.");
            report_.result = ReadResult::failed;
        } else if (reader.readError()) {
            log_.appendAndSelect(Severity::error, "ERROR reading input data file- the rest of the file was not read: " +
                                                      source->errorText());
            report_.result = ReadResult::failed;
        }
        summarise();
        if (stopped && report_.result != ReadResult::failed)
            report_.result = ReadResult::stopped;
        return std::move(report_);
    }

private:
    ReadReport fail(const std::string& message)
    {
        log_.appendAndSelect(Severity::error, message);
        report_.result = ReadResult::failed;
        return std::move(report_);
    }

    ReadReport finishFailed()
    {
        report_.result = ReadResult::failed;
        return std::move(report_);
    }

    // The plain layout: labels on the first line, a timestamp in one of the
    // date formats at the front of every data line.
    std::optional<PlainRecordParser> decideLayout(std::string_view headerLine, LineCursor lines)
    {
        const std::string_view labelText = labelLineText(headerLine);
        LabelMerge merge;
        merge.addLine(labelText, log_);
        std::vector<std::string> labels = merge.finish(log_);
        log_.appendAndSelect(Severity::info, "The label list has been read.");

        const std::optional<char> delimiter = labelLineDelimiter(labelText);
        if (!delimiter) {
            log_.appendAndSelect(Severity::error, "Error reading column headers: the first line holds no comma, "
                                                  "semicolon or tab (a file in UTF-16, or of a single column?). "
                                                  "Data was not imported");
            return std::nullopt;
        }
        if (!labelLineFitsFormat(labelText, *delimiter, settings_.dateFormat)) {
            log_.append(Severity::error, "ERROR- there is a discrepancy between the selected date format and the "
                                         "contents of the data file.");
            return std::nullopt;
        }
        const std::vector<int> columnMap = bindColumns(labelText, labels, table_, log_);

        std::optional<std::string_view> firstData;
        Line line;
        while (lines.next(line))
            if (looksLikeData(line)) {
                firstData = line.text;
                break;
            }
        FormatDecision decision = decideFormat(firstData, settings_.dateFormat);
        for (std::size_t i = 0; i < decision.transcript.size(); ++i)
            log_.add(decision.transcript[i].severity, decision.transcript[i].text, decision.selects[i]);
        if (!decision.format)
            return std::nullopt;
        if (decision.searched)
            report_.formatFound = decision.format;

        PlainRecordLayout layout;
        layout.format = *decision.format;
        layout.delimiter = *delimiter;
        for (int column : columnMap) {
            layout.slotOfField.push_back(column < 0 ? -1 : static_cast<int>(layout.width++));
            if (column >= 0)
                columnOf_.push_back(column);
        }
        return PlainRecordParser(std::move(layout));
    }

    void tellProgress(const LineBlockReader& reader, const ByteSource& source)
    {
        if (!control_.progress)
            return;
        ReadProgress progress;
        progress.bytesDone = reader.bytesDone();
        progress.bytesTotal = source.size().value_or(0);
        progress.rowsInTable = table_.rowCount();
        control_.progress(progress);
    }

    void summarise()
    {
        log_.append(Severity::info, "Done with file, read " + std::to_string(report_.lines) + " lines, found " +
                                        std::to_string(report_.blanks) + " blanks");
        if (const std::string readPast = readPastLine(report_.readPast); !readPast.empty())
            log_.append(Severity::info, readPast);
        log_.append(Severity::info, timeRead("First time read (D/M/Y): ", report_.firstTime));
        log_.append(Severity::info, timeRead("Last time read (D/M/Y): ", report_.lastTime));
        log_.append(Severity::info, "Database contains " + std::to_string(table_.rowCount()) + " lines of data.");
        const long long elapsed =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started_).count();
        log_.append(Severity::info, elapsedText(ElapsedLine::file, elapsed));
        log_.selectLast();
    }

    std::string path_;
    TimeSeriesTable& table_;
    const ReadSettings& settings_;
    const ReadControl& control_;
    ReadReport report_;
    ReportLog log_;
    std::vector<int> columnOf_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace

ReadReport readDataFile(std::string_view path, TimeSeriesTable& table, const ReadSettings& settings,
                        const ReadControl& control, MessageLog& log)
{
    return FileRead(path, table, settings, control, log).run();
}

}  // namespace korvane
