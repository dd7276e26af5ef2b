#include "input/data_file_reader.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/date_time_names.h"
#include "core/elapsed_text.h"
#include "core/lane_relay.h"
#include "core/limits.h"
#include "core/option_ref.h"
#include "core/ordered_tasks.h"
#include "datetime/local_time.h"
#include "input/alignment/aligner.h"
#include "input/channel_names.h"
#include "input/fields/quoted_line_ends.h"
#include "input/labels/label_line.h"
#include "input/labels/label_list_reader.h"
#include "input/layout/column_binding.h"
#include "input/layout/describe_layout.h"
#include "input/plain_header.h"
#include "input/read_ledger.h"
#include "input/records/label_row_in_data.h"
#include "input/records/record_parser.h"
#include "input/source/byte_source.h"
#include "input/source/byte_stream.h"
#include "input/source/line_blocks.h"

namespace korvane {

namespace {

// The start of a file that its layout is decided from.
constexpr std::size_t headBytes = 64 * 1024;
// The size blocks of lines are read in (about twice this, in whole lines):
// small enough that a block, its records and values stay in the cache of
// the core that reads, parses and aligns it, large enough that passing the
// turn to align from one thread to the next costs nothing noticeable. The
// same whatever the number of threads, so that a read stopped after so many
// blocks keeps the same rows.
constexpr std::size_t blockBytes = 128 * 1024;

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

// The lanes worth starting for a file: a lane holds one block at a time,
// so lanes beyond the blocks would only start and join threads. A file
// whose whole text is in its head (a file of a few readings, a short daily
// file) is read on the calling thread alone. `textLeft`: the bytes of text
// after those handed out, when they are known (not for a stream, nor for a
// decoded file); without it every thread is started.
std::size_t lanesFor(unsigned threads, bool wholeFileInHead, std::optional<std::uint64_t> textLeft)
{
    if (wholeFileInHead)
        return 1;
    if (!textLeft)
        return threads;
    // The head's data, and blocks of about blockBytes of lines or more after it.
    const std::uint64_t blocks = 1 + (2 * *textLeft + blockBytes - 1) / blockBytes;
    return static_cast<std::size_t>(std::min<std::uint64_t>(threads, blocks));
}

// The start of the file as whole lines: its first block, and more until it
// holds `headBytes`, the file ends or a line too long to read follows. A
// first block that is long enough is used where the reader holds it, until
// the reader's next block.
struct Head {
    std::string_view text;
    bool ended = false;  // the whole file is in `text`
    std::string gathered;
};

void readHead(LineBlockReader& reader, Head& head)
{
    std::string_view block;
    if (!reader.next(block)) {
        head.ended = !reader.lineTooLong();
        return;
    }
    if (block.size() >= headBytes) {
        head.text = block;
        return;
    }
    head.gathered.assign(block);
    while (head.gathered.size() < headBytes) {
        if (!reader.next(block)) {
            head.ended = !reader.lineTooLong();
            break;
        }
        head.gathered.append(block);
    }
    head.text = head.gathered;
}

// The lines above a file's data, as the layout names them.
struct HeaderLines {
    std::string labelText;    // the label line, "" when there is none or the file ends before it
    std::string_view data;    // the first block's lines from the data line on
    std::uint64_t count = 0;  // lines above the data line that the file holds
    bool fileEnded = false;   // the file ends above its data line
};

// Reads the lines before the data line: those of the head, then, when the
// data line lies beyond it, those of the blocks after it, one block at a
// time. The head then becomes the block the data begins in, left where the
// reader read it. A data line beyond the file's end leaves no data.
HeaderLines readHeaderLines(const FileLayout& layout, LineBlockReader& reader, Head& head)
{
    HeaderLines header;
    const auto before = static_cast<std::uint64_t>(std::max(layout.dataLine - 1, 0));
    const auto take = [&](LineCursor& lines) {
        Line line;
        while (header.count < before && lines.next(line))
            if (++header.count == static_cast<std::uint64_t>(layout.labelLine))
                header.labelText.assign(line.text);
        return lines.rest();
    };
    LineCursor headLines(head.text);
    header.data = take(headLines);
    while (header.count < before && !head.ended) {
        std::string_view block;
        if (!reader.next(block)) {
            // At a read error or a line too long the read ends with its own message.
            header.data = {};
            head.text = {};
            head.ended = true;
            header.fileEnded = !reader.lineTooLong() && !reader.readError();
            return header;
        }
        head.gathered.clear();
        head.text = block;
        LineCursor blockLines(block);
        header.data = take(blockLines);
    }
    header.fileEnded = header.count < before;
    return header;
}

// What the lines read past were, when there were any.
std::string readPastLine(const LinesReadPast& past)
{
    if (past.total() == 0)
        return {};
    std::string line = "Read past " + std::to_string(past.total()) + " lines, none of their fields taken:";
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
    part(past.tooLong, "longer than " + std::to_string(limits::maxDataLineBytes) + " bytes");
    part(past.offColumns, "with fields that stand across the file's columns");
    part(past.openQuote, "with a quoted field that is not closed");
    part(past.labelRows, "naming the columns again");
    part(past.blank, "blank");
    return line + ".";
}

// The start of a file as its layout is decided from: the first bytes (at
// least up to the first line end, and a few whole lines where the lines are
// long), and the last bytes of a longer regular file.
struct Sample {
    std::string head;
    std::string tail;
    bool whole = false;      // the head is the whole file
    bool lineEnded = false;  // the head holds a line end
    // The line the head ends in when the head grew as far as it may inside
    // it: the layout is decided from the lines before it.
    std::optional<std::size_t> longLine;
};

// A head of wide lines (thousands of columns) is read on until it holds this
// many line ends, so that data lines follow the labels, but no further than
// sampleBytesForWideLines.
constexpr std::size_t sampleLinesForWideLines = 8;
constexpr std::size_t sampleBytesForWideLines = 4 * limits::maxLabelLineBytes;

std::size_t lineEndCount(std::string_view text, std::size_t enough)
{
    std::size_t count = 0;
    for (std::size_t at = text.find_first_of("\r\n"); at != std::string_view::npos && count < enough;
         at = text.find_first_of("\r\n", at + 1))
        if (text[at] == '\n' || at + 1 == text.size() || text[at + 1] != '\n')
            ++count;
    return count;
}

Sample readSample(ByteSource& source)
{
    Sample sample;
    std::size_t want = layoutSampleBytes;
    for (;;) {
        const std::size_t before = sample.head.size();
        sample.head.resize(want);
        std::size_t got = before;
        while (got < want) {
            const std::size_t n = source.read(sample.head.data() + got, want - got);
            if (n == 0)
                break;
            got += n;
        }
        sample.head.resize(got);
        sample.whole = got < want;
        const std::size_t lineEnds = lineEndCount(sample.head, sampleLinesForWideLines);
        sample.lineEnded = lineEnds > 0;
        if (sample.whole)
            break;
        // A first line longer than the sample is read on, up to the longest a label line may be.
        if (!sample.lineEnded && want >= limits::maxLabelLineBytes)
            break;
        if (lineEnds >= sampleLinesForWideLines)
            break;
        if (want >= sampleBytesForWideLines) {
            sample.longLine = lineEnds + 1;
            break;
        }
        want = std::min(want * 4, sample.lineEnded ? sampleBytesForWideLines : limits::maxLabelLineBytes);
    }
    if (!sample.whole && source.size() && *source.size() > sample.head.size())
        sample.tail = source.readTail(layoutSampleBytes);
    return sample;
}

// The label row's words, one per column of a data line, that a row inside
// the data is compared with, and the delimiter it is split at: the row as it
// stands where it is one line that splits into the columns (at the data's
// delimiter or at one of its own), else the layout's labels (a detected
// layout's only); none without a label row.
std::vector<std::string> labelWordsOf(const FileLayout& layout, std::string_view labelText, std::size_t columns,
                                      std::string_view path, char& delimiter)
{
    delimiter = layout.delimiter;
    if (layout.labelLine <= 0)
        return {};
    if (layout.labelLastLine <= layout.labelLine) {
        // Whitespace-aligned columns: the words over each column.
        if (!layout.fixedColumns.empty() && layout.fixedColumns.size() == columns)
            return wordsUnderColumns(labelText, layout.fixedColumns);
        // The row split into the columns, else into fewer (a label row shorter than the data names
        // the first columns).
        std::vector<std::string> shorter;
        for (char own : {layout.delimiter, ',', ';', '\t', '|'}) {
            std::vector<std::string> words = labelRowWords(labelText, own);
            while (!words.empty() && words.back().empty())
                words.pop_back();
            if (words.size() == columns) {
                delimiter = own;
                return words;
            }
            if (shorter.empty() && words.size() >= 2 && words.size() < columns) {
                shorter = std::move(words);
                shorter.resize(columns);
                delimiter = own;
            }
        }
        if (!shorter.empty())
            return shorter;
        delimiter = layout.delimiter;
    }
    if (layout.kind == LayoutKind::plain || layout.columns.size() != columns)
        return {};
    // Columns the label row does not reach have names made up from the file's.
    std::vector<std::string> words;
    for (std::size_t c = 0; c < layout.columns.size(); ++c)
        words.push_back(layout.columns[c].label == defaultColumnLabel(path, c) ? std::string()
                                                                               : layout.columns[c].label);
    return words;
}

LayoutDetection decideLayout(const Sample& sample, std::string_view path, const FileReadSettings& settings)
{
    if (settings.layout) {
        LayoutDetection given;
        given.layout = settings.layout;
        return given;
    }
    LayoutSample layoutSample;
    layoutSample.head = sample.head;
    layoutSample.tail = sample.tail;
    layoutSample.headIsWholeFile = sample.whole;
    const std::size_t slash = path.find_last_of('/');
    layoutSample.fileName = slash == std::string_view::npos ? path : path.substr(slash + 1);
    layoutSample.selectedFormat = settings.read.dateFormat;
    layoutSample.hints = settings.hints;
    LayoutDetection detection = detectLayout(layoutSample);
    if (!detection.layout && sample.longLine) {
        const std::size_t before = *sample.longLine - 1;
        detection.refusal.reason +=
            " (only " + (before == 1 ? std::string("line 1 was") : "lines 1 to " + std::to_string(before) + " were") +
            " looked at: line " + std::to_string(*sample.longLine) + " runs past the first " +
            std::to_string(sampleBytesForWideLines) + " bytes)";
    }
    return detection;
}

class FileRead {
public:
    FileRead(std::string_view path, TimeSeriesTable& table, const FileReadSettings& settings,
             const ReadControl& control, MessageLog& log)
        : path_(path), table_(table), settings_(settings), control_(control), log_(log, report_)
    {}

    // Reads the file. Memory that runs out ends the read as an error; the
    // rows stored before it stay, whole and settled.
    ReadReport run()
    {
        try {
            return read();
        } catch (const std::bad_alloc&) {
            tellOutOfMemory();
            return std::move(report_);
        }
    }

private:
    ReadReport read()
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
        const Sample sample = readSample(*source);
        if (source->failed())
            return fail("Error opening input data file: " + source->errorText());
        if (sample.head.empty())
            return fail("Error reading input data file: the file is empty. Data was not imported");
        if (!sample.whole && !sample.lineEnded)
            return fail("Error reading input data file: first line longer than " +
                        std::to_string(limits::maxLabelLineBytes) + " bytes. Data was not imported");

        LayoutDetection detection = decideLayout(sample, path_, settings_);
        if (!detection.layout)
            return fail("Error reading input data file: " + detection.refusal.message() + ". Data was not imported");
        const FileLayout& layout = *detection.layout;
        tellLayout(detection);
        if (settings_.clock.kind() != ClockCorrectionKind::none)
            log_.append(Severity::info, "Clock correction for this file: " + describeClockCorrection(settings_.clock));

        // The sample's bytes, then the rest of the file, as UTF-8 text.
        PrefixedStream bytes(sample.head, *source);
        std::optional<DecodingStream> decoded;
        if (layout.encoding != TextEncoding::utf8 && layout.encoding != TextEncoding::utf8Bom)
            decoded.emplace(bytes, layout.encoding);
        ByteStream& text = decoded ? static_cast<ByteStream&>(*decoded) : bytes;
        LineBlockReader reader(text, limits::maxDataLineBytes, blockBytes);
        Head head;
        readHead(reader, head);
        if (head.text.empty() && reader.lineTooLong())
            return fail("Error reading input data file: first line longer than " +
                        std::to_string(limits::maxDataLineBytes) + " bytes. Data was not imported");

        // The lines before the data: the preamble, the labels, the units
        // (fewer where a line too long to read follows them).
        const HeaderLines header = readHeaderLines(layout, reader, head);
        const std::string_view data = header.data;
        const std::string& labelText = header.labelText;

        // The plain layout binds its labels by its own rules; the records of every layout are read alike.
        RecordLayout records = recordLayoutOf(
            layout, layout.kind == LayoutKind::plain ? plainSlots(layout, labelText) : detectedSlots(layout),
            settings_.clock);
        records.labelWords =
            labelWordsOf(layout, labelText, records.slots.slotOfColumn.size(), path_, records.labelDelimiter);
        records.labelLine = layout.labelLastLine > layout.labelLine ? std::string() : std::string(labelText);
        const RecordParser parser(std::move(records));

        Aligner aligner(table_, std::move(columnOf_), settings_.read, settings_.clock, report_, log_);
        aligner.startAtLine(header.count + 1);
        aligner.nameLabelRow(static_cast<std::uint64_t>(std::max(layout.labelLine, 0)), std::string(labelText));
        if (layout.timePattern && layout.timePattern->readsElapsed())
            aligner.readRelativeTimes();
        countHeaderRows(layout, header.count);
        if (header.fileEnded && header.count + 1 < static_cast<std::uint64_t>(std::max(layout.dataLine, 1)))
            endsBeforeData_ = "The file ends at line " + std::to_string(header.count) + ", before its data line " +
                              std::to_string(layout.dataLine) + ": no data lines were found.";
        // Undecoded, the text is the file's bytes.
        std::optional<std::uint64_t> textLeft;
        if (const std::optional<std::uint64_t> size = source->size(); size && !decoded)
            textLeft = *size - std::min(*size, reader.bytesDone());
        const bool stopped = alignBlocks(parser, aligner, reader, head, data, *source, textLeft);
        aligner.finish();
        settleIndexNumbers(report_, fieldRoles_);
        summarise();
        if (stopped && report_.result != ReadResult::failed)
            report_.result = ReadResult::stopped;
        return std::move(report_);
    }

    // The read ends on memory that ran out (once told, it is not told again).
    void tellOutOfMemory()
    {
        report_.result = ReadResult::failed;
        if (outOfMemoryTold_)
            return;
        outOfMemoryTold_ = true;
        const std::string rows = std::to_string(table_.rowCount());
        log_.appendAndSelect(Severity::error,
                             linesRead_ ? "ERROR reading input data file- memory ran out after the file was read; the "
                                          "table keeps its " +
                                              rows + " rows."
                                        : "ERROR reading input data file- memory ran out with " + rows +
                                              " rows in the table; the rows read before it stay, and the rest of "
                                              "the file was not read.");
    }

    // What a thread of the read holds of the block it works on: the
    // block's lines, in memory of its own, and their records.
    struct Lane {
        BlockBuffer buffer;
        std::string_view text;
        RecordBlock records;
        BlockReadings readings;
        std::uint64_t sourceBytes = 0;  // of the file read when the block was
        // The lengths of the lines too long to read that were read past
        // between the block before and this one.
        std::vector<std::uint64_t> longLinesBefore;
    };

    // The next block of lines into `text`, reading past the lines too long
    // to read before it where `readPastLongLines`, their lengths noted in
    // `longLines`. False at the end of the file, or at a long line that is
    // not read past.
    static bool nextBlock(LineBlockReader& reader, std::string_view& text, bool readPastLongLines,
                          std::vector<std::uint64_t>& longLines)
    {
        for (;;) {
            if (reader.lineTooLong()) {
                if (!readPastLongLines)
                    return false;
                longLines.push_back(reader.skipLongLine());
            }
            if (reader.next(text))
                return true;
            if (!reader.lineTooLong() || !readPastLongLines)
                return false;
        }
    }

    // Names each line too long to read that was read past, once the lines
    // before it are aligned.
    void readPastLongLines(const std::vector<std::uint64_t>& lengths, Aligner& aligner)
    {
        for (const std::uint64_t length : lengths) {
            const std::uint64_t number = aligner.readPastLongLine();
            if (report_.readPast.tooLong > limits::maxQuotedLinesPerKind)
                continue;
            log_.append(Severity::warning, "Line " + std::to_string(number) + " is longer than " +
                                               std::to_string(limits::maxDataLineBytes) + " bytes (" +
                                               std::to_string(length) +
                                               " bytes) and was read past; the lines after it were read.");
        }
    }

    // Every thread of the read takes the next block of the file, parses it
    // and aligns it once the blocks before it are aligned: a block is read,
    // parsed and aligned on one thread, so its lines and records stay in
    // that core's cache. Alignment runs in file order, one block at a time,
    // so the table and the log are the same whatever the number of threads.
    // Each thread holds one block at a time. A stop ends the read before the
    // next block is aligned. True when the read was stopped.
    bool alignBlocks(const RecordParser& parser, Aligner& aligner, LineBlockReader& reader, Head& head,
                     std::string_view data, const ByteSource& source, std::optional<std::uint64_t> textLeft)
    {
        if (control_.stop.stop_requested())
            return true;
        // The head's data stays where the reader read it.
        BlockBuffer headBuffer;
        if (head.gathered.empty() && !head.text.empty())
            reader.keepBlock(headBuffer);

        std::vector<Lane> lanes(lanesFor(threadCount(settings_.read.threads), head.ended, textLeft));
        std::size_t given = 0;
        std::size_t aligned = 0;
        bool more = !head.ended;
        // A line too long to read is read past in a file, which ends; in a
        // stream (a pipe, a device) reading past it might never end, so the
        // read stops there.
        const bool readPast = source.size().has_value();
        auto stopsHere = [&] { return (reader.lineTooLong() && !readPast) || reader.readError(); };
        // Blocks given when the reader stopped at a long line or a read error.
        std::optional<std::size_t> endsAt;
        if (stopsHere())
            endsAt = 1;
        // Long lines read past after the last block.
        std::vector<std::uint64_t> longLinesAtEnd;
        LaneSteps steps;
        steps.take = [&](std::size_t l) {
            Lane& lane = lanes[l];
            lane.longLinesBefore.clear();
            if (given == 0) {
                lane.text = data;
            } else {
                more = nextBlock(reader, lane.text, readPast, lane.longLinesBefore);
                // The lane's buffer held its last block, which is aligned:
                // a lane takes a block only once it is done with the one before.
                if (more)
                    reader.keepBlock(lane.buffer);
                if (!endsAt && stopsHere())
                    endsAt = given + (more ? 1 : 0);
                if (!more) {
                    longLinesAtEnd = lane.longLinesBefore;
                    return Taken::none;
                }
                more = !reader.exhausted() || (reader.lineTooLong() && readPast);
            }
            ++given;
            lane.sourceBytes = source.bytesRead();
            return more ? Taken::item : Taken::lastItem;
        };
        steps.work = [&](std::size_t l) {
            Lane& lane = lanes[l];
            lane.records.clear();
            lane.records.width = parser.width();
            parser.parseBlock(lane.text, lane.records);
        };
        steps.finish = [&](std::size_t l) {
            Lane& lane = lanes[l];
            // A quoted field still open where the block before ended is closed by this block's first lines.
            const std::size_t from = pending_ ? alignPending(parser, aligner, lane.records, lane.readings) : 0;
            if (lane.records.endsInOpenQuote) {
                const Record& open = lane.records.records.back();
                pending_ = PendingQuote{std::string(open.text), std::size_t{1} + open.continuedLines};
                lane.records.records.pop_back();
            }
            if (aligned == 0) {
                switch (recordOrderOf(lane.records)) {
                case RecordOrder::newestFirst:
                    aligner.readNewestFirst();
                    log_.append(Severity::note, "The file's times run newest first; every line keeps its own time.");
                    break;
                case RecordOrder::none:
                    aligner.readInAnyOrder();
                    log_.append(Severity::note,
                                "The file's lines are in no order of time; every line keeps its own time.");
                    break;
                case RecordOrder::oldestFirst:
                    break;
                }
            }
            readPastLongLines(lane.longLinesBefore, aligner);
            aligner.take(lane.records, lane.readings, from);
            ++aligned;
            tellProgress(lane.sourceBytes, source);
            return !control_.stop.stop_requested();
        };
        bool stopped = false;
        try {
            stopped = runLaneRelay(static_cast<unsigned>(lanes.size()), steps);
            // A quoted field still open at the end of the file: its line is named.
            if (pending_ && !stopped) {
                RecordBlock none;
                alignPending(parser, aligner, none, lanes.front().readings);
            }
        } catch (const std::bad_alloc&) {
            // What the lanes hold goes first, so that the rows stored can be
            // settled and the read summed up.
            std::vector<Lane>().swap(lanes);
            headBuffer = {};
            tellOutOfMemory();
            return false;
        }
        linesRead_ = true;
        if (!stopped)
            readPastLongLines(longLinesAtEnd, aligner);
        if (endsAt && aligned == *endsAt) {
            if (reader.lineTooLong()) {
                const std::string number = std::to_string(aligner.lastLine() + 1);
                log_.appendAndSelect(Severity::error, "ERROR reading input data file- line " + number +
                                                          " is longer than " +
                                                          std::to_string(limits::maxDataLineBytes) +
                                                          " bytes; the lines before it were read, and the rest of "
                                                          "the input, from line " +
                                                          number + " on, was not read.");
                report_.result = ReadResult::failed;
            } else {
                log_.appendAndSelect(Severity::error,
                                     "ERROR reading input data file- the rest of the file was not read: " +
                                         source.errorText());
                report_.result = ReadResult::failed;
            }
        }
        return stopped;
    }

    // The line of a quoted field left open where a block ended, joined with
    // the first lines of the next block that close it, within the bounds a
    // block's own lines are joined in, and aligned. Lines that do not close
    // it (or a data line among them) leave it unclosed: it is read past and
    // named, and the next block's lines are read on their own. Returns how
    // many of the block's first records it took in.
    std::size_t alignPending(const RecordParser& parser, Aligner& aligner, const RecordBlock& next,
                             BlockReadings& readings)
    {
        PendingQuote pending = std::move(*pending_);
        pending_.reset();
        std::string joined = pending.text;
        std::size_t lines = pending.lines;
        std::size_t taken = 0;
        bool closed = false;
        for (const Record& record : next.records) {
            if (lines >= maxQuotedFieldLines || record.kind == RecordKind::data || record.continuedLines > 0 ||
                record.kind == RecordKind::openQuote)
                break;
            joined += ' ';
            joined.append(record.text);
            ++lines;
            ++taken;
            if (joined.size() > maxQuotedFieldBytes)
                break;
            if (!quoteRunsPastEnd(joined, parser.delimiter())) {
                closed = true;
                break;
            }
        }
        RecordBlock one;
        one.width = parser.width();
        if (closed) {
            parser.parse(Line{joined, true}, one);
            one.records.back().continuedLines = static_cast<std::uint8_t>(lines - 1);
        } else {
            taken = 0;
            Record& open = one.records.emplace_back();
            open.kind = RecordKind::openQuote;
            open.text = pending.text;
            open.continuedLines = static_cast<std::uint8_t>(pending.lines - 1);
        }
        aligner.take(one, readings);
        return taken;
    }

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

    // The rows above the data, by role: the `before` lines the file holds above it.
    void countHeaderRows(const FileLayout& layout, std::uint64_t before)
    {
        LineLedger& lines = report_.lineLedger;
        const auto holds = [before](int line) { return line > 0 && static_cast<std::uint64_t>(line) <= before; };
        lines.preamble =
            layout.labelLine > 0 ? std::min(before, static_cast<std::uint64_t>(layout.labelLine - 1)) : before;
        lines.labels = holds(layout.labelLine) ? 1 : 0;
        // The lines a label row's quoted labels run on over.
        if (holds(layout.labelLine) && layout.labelLastLine > layout.labelLine)
            lines.continued = std::min(before, static_cast<std::uint64_t>(layout.labelLastLine)) -
                              static_cast<std::uint64_t>(layout.labelLine);
        lines.units = holds(layout.unitsLine) ? 1 : 0;
        lines.otherHeader = before - std::min(before, lines.preamble + lines.labels + lines.continued + lines.units);
    }

    // What was decided about the file: for a plain file the format search,
    // when there was one; for any other file a short block.
    void tellLayout(const LayoutDetection& detection)
    {
        const FileLayout& layout = *detection.layout;
        if (layout.kind == LayoutKind::plain) {
            for (const LogLine& line : detection.formatSearch)
                log_.append(line);
            if (!detection.formatSearch.empty())
                report_.formatFound = layout.plainFormat;
            for (const LogLine& note : detection.notes)
                log_.append(note);
            return;
        }
        if (settings_.layout)
            log_.append(Severity::info, "Layout given for this file:");
        for (const std::string& line : describeLayout(layout))
            log_.append(Severity::info, line);
        for (const LogLine& note : detection.notes)
            log_.append(note);
    }

    // Labels on the first line, a timestamp in one of the date formats at the
    // front of every data line: the value fields go to the columns their labels bind.
    ColumnSlots plainSlots(const FileLayout& layout, std::string_view headerLine)
    {
        const std::string prefix = labelPrefix(path_, settings_);
        const PlainHeader header = plainHeader(plainLabelText(headerLine, layout), layout, path_);
        const std::size_t first = std::min(header.firstValue, header.fields.size());
        // Channels are named after the prefix; the date and time names stay as they are.
        std::vector<std::string> prefixed = header.fields;
        for (std::string& label : prefixed)
            if (!label.empty() && !isDateTimeName(label))
                label.insert(0, prefix);
        LabelMerge merge;
        // The labels over the timestamp are never channels.
        merge.addTimestampLabels(std::vector<std::string>(prefixed.begin(), prefixed.begin() + first));
        merge.addLabels(prefixed, log_);
        std::vector<std::string> labels = merge.finish(log_);
        log_.appendAndSelect(Severity::info, "The label list has been read.");
        for (const LogLine& warning : header.warnings)
            log_.append(warning);
        const bool adopting = table_.labels.empty();
        const std::vector<int> columnMap =
            bindColumns(header.fields, first, labels, table_, log_, prefix, settings_.newLabels);

        ColumnSlots slots;
        const std::size_t timeFields = plainFieldsOf(layout, prefix).timestamp;
        slots.slotOfColumn.assign(timeFields, ColumnSlots::time);
        fieldRoles_.assign(timeFields, FieldRole{FieldFate::time, {}});
        for (std::size_t k = 0; k < columnMap.size(); ++k) {
            const int column = columnMap[k];
            slots.slotOfColumn.push_back(column < 0 ? ColumnSlots::passed : static_cast<int>(slots.width++));
            if (column >= 0)
                columnOf_.push_back(column);
            FieldRole role{FieldFate::taken, header.fields[first + k]};
            if (column < 0)
                role.fate = role.label.empty()           ? FieldFate::unlabelled
                            : isDateTimeName(role.label) ? FieldFate::timeLabel
                                                         : FieldFate::notInTable;
            fieldRoles_.push_back(std::move(role));
        }
        if (!adopting)
            warnUntaken(labels);
        return slots;
    }

    // Any other layout: the channels are the layout's columns of that role.
    ColumnSlots detectedSlots(const FileLayout& layout)
    {
        decimalMark_ = layout.decimalMark;
        const std::vector<std::string> labels = channelLabels(layout, labelPrefix(path_, settings_));
        std::vector<std::string> units;
        std::vector<std::size_t> channelColumns;
        for (std::size_t i = 0; i < layout.columns.size(); ++i) {
            if (layout.columns[i].role != ColumnRole::channel)
                continue;
            units.push_back(layout.columns[i].unit);
            channelColumns.push_back(i);
        }
        const bool adopting = table_.labels.empty();
        if (adopting) {
            adoptLabels(table_, labels, log_);
            table_.units = units;
            table_.units.resize(table_.labels.size());
        }
        ColumnsByLabel columns(table_, labels.size(), adopting ? NewLabels::readPast : settings_.newLabels);
        ColumnSlots slots;
        slots.slotOfColumn.assign(layout.columns.size(), ColumnSlots::passed);
        std::vector<std::string> untaken;
        std::unordered_set<std::string_view> seen;
        for (std::size_t k = 0; k < channelColumns.size(); ++k) {
            const int column = seen.insert(labels[k]).second ? columns.columnOf(labels[k], units[k]) : -1;
            if (column < 0) {
                untaken.push_back(labels[k]);
                continue;
            }
            slots.slotOfColumn[channelColumns[k]] = static_cast<int>(slots.width++);
            columnOf_.push_back(column);
            // A unit the table does not know yet is taken from the file.
            table_.units.resize(table_.labels.size());
            if (table_.units[static_cast<std::size_t>(column)].empty())
                table_.units[static_cast<std::size_t>(column)] = units[k];
            // So is what the header says of it (a device or group, a type).
            const std::string& about = layout.columns[channelColumns[k]].about;
            if (!about.empty()) {
                table_.abouts.resize(std::max(table_.abouts.size(), static_cast<std::size_t>(column) + 1));
                if (table_.abouts[static_cast<std::size_t>(column)].empty())
                    table_.abouts[static_cast<std::size_t>(column)] = about;
            }
        }
        columns.reportNoRoom(log_);
        if (!adopting)
            warnUntaken(untaken);
        for (std::size_t i = 0; i < layout.columns.size(); ++i)
            fieldRoles_.push_back(
                {fateOf(layout.columns[i].role, slots.slotOfColumn[i] >= 0), layout.columns[i].label});
        return slots;
    }

    static FieldFate fateOf(ColumnRole role, bool taken)
    {
        switch (role) {
        case ColumnRole::time:
            return FieldFate::time;
        case ColumnRole::counter:
            return FieldFate::index;
        case ColumnRole::text:
            return FieldFate::text;
        case ColumnRole::ignored:
            return FieldFate::unlabelled;
        case ColumnRole::otherTimestamp:
            return FieldFate::otherTimestamp;
        case ColumnRole::channel:
            break;
        }
        return taken ? FieldFate::taken : FieldFate::notInTable;
    }

    // Channels of the file that no column of the table takes are named.
    void warnUntaken(const std::vector<std::string>& channels)
    {
        std::string names;
        std::size_t count = 0;
        std::unordered_set<std::string_view> tableLabels(table_.labels.begin(), table_.labels.end());
        for (const std::string& label : channels) {
            if (tableLabels.count(label) != 0)
                continue;
            ++count;
            if (count <= limits::maxQuotedLinesPerKind)
                names += (names.empty() ? "" : ", ") + (label.empty() ? std::string("(no label)") : label);
        }
        if (count == 0)
            return;
        if (count > limits::maxQuotedLinesPerKind)
            names += " and " + std::to_string(count - limits::maxQuotedLinesPerKind) + " more";
        log_.append(Severity::warning, std::to_string(count) + (count == 1 ? " channel" : " channels") +
                                           " of this file the table has no column for, read past: " + names);
    }

    // Progress up to a block just aligned, `bytesDone` of the file read when
    // it was, whatever was read ahead of it since.
    void tellProgress(std::uint64_t bytesDone, const ByteSource& source)
    {
        if (!control_.progress)
            return;
        ReadProgress progress;
        progress.bytesDone = bytesDone;
        progress.bytesTotal = source.size().value_or(0);
        progress.rowsInTable = table_.rowCount();
        control_.progress(progress);
    }

    void summarise()
    {
        log_.append(Severity::info, "Done with file, read " + std::to_string(report_.lines) + " lines, found " +
                                        std::to_string(report_.blanks) + " blanks");
        if (const std::string readPast = readPastLine(report_.readPast); !readPast.empty()) {
            // Lines whose timestamp could not be taken may have held readings: the user should check them.
            const LinesReadPast& past = report_.readPast;
            const bool readingsPassed = past.beforeEarliestYear + past.unreadable + past.invalidTime + past.tooLong +
                                            past.offColumns + past.openQuote >
                                        0;
            log_.append(readingsPassed ? Severity::warning : Severity::info, readPast);
        }
        if (report_.textValues > 0) {
            // Readings that are absent because their fields hold text: a wrong decimal mark shows here.
            std::string text =
                std::to_string(report_.textValues) +
                (report_.textValues == 1 ? " reading was text, not a number" : " readings were text, not numbers") +
                ", and " + (report_.textValues == 1 ? "is" : "are") + " absent";
            if (const std::string columns = textColumnNames(report_, fieldRoles_); !columns.empty())
                text += " (" + columns + ")";
            if (report_.otherMarkValues > 0)
                text +=
                    "; " + std::to_string(report_.otherMarkValues) + " of them read as numbers with a decimal " +
                    (decimalMark_ == '.' ? "comma: name it with " + optionRef("decimal", ",") : std::string("point"));
            log_.append(Severity::warning, text);
        }
        for (const LogLine& line : passedNumberLines(report_, fieldRoles_))
            log_.append(line);
        if (report_.firstDay) {
            log_.append(Severity::info, timeRead("First time read (D/M/Y): ", report_.firstTime));
            log_.append(Severity::info, timeRead("Last time read (D/M/Y): ", report_.lastTime));
        } else if (!endsBeforeData_.empty()) {
            log_.append(Severity::warning, endsBeforeData_);
        } else if (!control_.stop.stop_requested()) {
            // No line was dated: there is no first or last time to show.
            log_.append(Severity::warning, "No line of the file holds a reading with a date and time.");
        }
        log_.append(Severity::info, "Database contains " + std::to_string(table_.rowCount()) + " lines of data.");
        const long long elapsed =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started_).count();
        log_.append(Severity::info, elapsedText(ElapsedLine::file, elapsed));
        log_.selectLast();
    }

    std::string path_;
    TimeSeriesTable& table_;
    const FileReadSettings& settings_;
    const ReadControl& control_;
    ReadReport report_;
    ReportLog log_;
    std::vector<int> columnOf_;
    std::vector<FieldRole> fieldRoles_;  // per field of a data line
    // A line whose quoted field was still open where its block ended, with
    // the lines of that block it took in.
    struct PendingQuote {
        std::string text;
        std::size_t lines = 1;
    };
    std::optional<PendingQuote> pending_;
    char decimalMark_ = '.';      // of the file's values
    std::string endsBeforeData_;  // why no line was read, when the file ends above its data line
    bool linesRead_ = false;      // every line of the file was taken, or the read was stopped
    bool outOfMemoryTold_ = false;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace

ReadReport readDataFile(std::string_view path, TimeSeriesTable& table, const FileReadSettings& settings,
                        const ReadControl& control, MessageLog& log)
{
    return FileRead(path, table, settings, control, log).run();
}

ReadReport readFileSample(std::string_view path, const FileReadSettings& settings)
{
    FileReadSettings one = settings;
    one.read.threads = 1;
    std::stop_source firstBlockRead;
    ReadControl control;
    control.stop = firstBlockRead.get_token();
    control.progress = [&firstBlockRead](const ReadProgress&) { firstBlockRead.request_stop(); };
    TimeSeriesTable scratch;
    DiscardLog quiet;
    return readDataFile(path, scratch, one, control, quiet);
}

LayoutDetection detectFileLayout(std::string_view path, const FileReadSettings& settings)
{
    std::string error;
    std::optional<ByteSource> source = ByteSource::open(path, error);
    if (!source) {
        LayoutDetection refused;
        refused.refusal.reason = "cannot open the file: " + error;
        return refused;
    }
    const Sample sample = readSample(*source);
    if (sample.head.empty()) {
        LayoutDetection refused;
        refused.refusal.reason = "the file is empty";
        return refused;
    }
    return decideLayout(sample, path, settings);
}

}  // namespace korvane
