/*
 * Reads one delimited data file into the table and logs how it went. The labels are loaded first,
 * then the header line settles the delimiter and the column map, and a CsvRecordReader built from
 * these takes the data lines one by one. The host's shared state carries the header labels in and
 * the stop request that can end the loop between lines. A summary of lines, blanks and times
 * closes a read that finished or was stopped.
 */
#include "input/csv_reader.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>

#include "datetime/local_time.h"
#include "input/column_binding.h"
#include "input/csv_record_reader.h"
#include "input/label_line.h"
#include "input/label_list_reader.h"
#include "input/line_reader.h"

namespace korvane {

namespace {

// The longest path that a read takes, in bytes.
constexpr std::size_t maxReadPath = 259;

// Formats 5, 6, 7, 10 and 11 hold date and time in one column; every other
// format needs a header with at least two delimiters.
bool isOneColumnFormat(int format)
{
    return format == 5 || format == 6 || format == 7 || format == 10 || format == 11;
}

// Pads 0 to 9 with one zero; negative and longer values keep their own text.
std::string twoDigits(long value)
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

// The header line: every piece of the first line, up to maxLabelLine bytes
// of it (the rest of a longer line is passed over, never read as data).
std::string readHeader(LineReader& reader)
{
    std::string header;
    std::string_view piece;
    while (reader.next(piece)) {
        if (header.size() < maxLabelLine)
            header.append(piece.substr(0, maxLabelLine - header.size()));
        // A piece without a line end means the line goes on, so reading continues even once the
        // header is full.
        if (!piece.empty() && piece.back() == '\n')
            break;
    }
    return header;
}

// The field delimiter that the header line uses, or 0 when it has none.
char headerDelimiter(std::string_view header)
{
    // The order decides when several occur: a header with both commas and semicolons gives a
    // comma. CsvRecordReader can still switch on a data line that lacks the delimiter.
    for (char candidate : {',', ';', '\t'})
        if (header.find(candidate) != std::string_view::npos)
            return candidate;
    return '\0';
}

// Ends the window's reading state after an error that ends the read.
ReadResult failRead(ReadingHost& host)
{
    host.setReadingState(false);
    host.state().readBusy = false;
    return ReadResult::Failed;
}

void reportProgress(ReadingHost& host, const LineReader& reader, std::uint64_t total, const TimeSeriesTable& table)
{
    ReadProgress progress;
    progress.bytesDone = reader.bytesConsumed();
    // The total is measured before the read and is 0 when the size is unknown; raising it to the
    // bytes done keeps progress from passing 100 percent.
    progress.bytesTotal = std::max(total, progress.bytesDone);
    progress.rowsInTable = table.rowCount();
    host.reportProgress(progress);
}

}  // namespace

ReadResult readCsvFile(std::string_view path, TimeSeriesTable& table, SettingsProvider& settings, ReadingHost& host,
                       MessageLog& log)
{
    ReadingState& state = host.state();
    log.append("Start Read File " + std::string(path));
    RecordSetup setup;
    setup.bracketStart = settings.bracketStart();
    setup.bracketEnd = settings.bracketEnd();
    if (path.size() > maxReadPath) {
        // Longer names do not fit the window's path buffers; a cut name would name another file.
        log.appendAndSelect("Error opening input data file- the file name is longer than 259 characters.");
        return failRead(host);
    }
    if (table.labels.empty())
        log.append("Column label template not found- will use current file as template.");

    // The list is replaced, not extended, so the labels are asked for this file alone.
    state.labelFiles.clear();
    state.labelFiles.emplace_back(path);
    MemoryClipboard unusedClipboard;
    if (!readLabelList(LabelReadMode::toHeaderLabels, table, state, unusedClipboard, log)) {
        log.append("Error reading column headers. Data was not imported");
        return failRead(host);
    }

    std::time_t started = std::time(nullptr);
    FileHandle file = openForReading(path);
    if (!file) {
        log.appendAndSelect("Error opening input data file");
        return failRead(host);
    }
    // With an error code the size query reports failure here instead of throwing, and the read
    // goes on without a known total.
    std::error_code sizeError;
    auto fileSize = std::filesystem::file_size(std::filesystem::path(std::string(path)), sizeError);
    std::uint64_t totalBytes = sizeError ? 0 : static_cast<std::uint64_t>(fileSize);

    LineReader reader(file.get());
    std::string header = readHeader(reader);
    if (reader.readError()) {
        // Opened but not readable, such as a folder.
        log.appendAndSelect("Error opening input data file");
        return failRead(host);
    }
    std::string_view headerText = labelLineText(header);
    setup.fieldDelimiter = headerDelimiter(headerText);
    if (setup.fieldDelimiter == '\0')
        return ReadResult::Failed;
    // "Date,Time,Flow" has two delimiters and passes, while "Date,Flow" has one and is refused
    // unless the format keeps date and time in one column.
    if (!isOneColumnFormat(settings.dateFormat()) &&
        std::count(headerText.begin(), headerText.end(), setup.fieldDelimiter) < 2) {
        log.append("ERROR- there is a discrepancy between the selected date format and the contents of the data "
                   "file.");
        return ReadResult::Failed;
    }
    // Has to run before the record reader is built: it may give the table its labels, and the
    // record reader sizes its working row by the label count.
    setup.columnMap = bindColumns(headerText, state.headerLabels, table);
    setup.interval = settings.interval();
    setup.averaging = settings.reduction() == averageData;

    CsvRecordReader records(table, settings, host, log, std::move(setup));
    // Taken after the header, so progress is reported only when a line brings in a further block,
    // not for every line.
    std::uint64_t blocks = reader.blocksRead();
    std::string_view line;
    // The stop flag is tested before the next line is fetched. It can change during the loop
    // because handleLine lets the host pump its messages, so a stop takes effect after the current
    // line is complete.
    while (!state.stopRequested && reader.next(line)) {
        if (reader.blocksRead() != blocks) {
            blocks = reader.blocksRead();
            reportProgress(host, reader, totalBytes, table);
        }
        if (records.handleLine(line) == CsvRecordReader::Outcome::Failed)
            return failRead(host);
    }
    // A failed read ends the loop just as the end of the file does, so the two are told apart
    // here.
    if (reader.readError()) {
        log.appendAndSelect("ERROR reading input data file- the rest of the file was not read.");
        return failRead(host);
    }
    file.reset();
    reportProgress(host, reader, totalBytes, table);

    log.append("Done with file, read " + std::to_string(records.lines()) + " lines, found " +
               std::to_string(records.blanks()) + " blanks");
    log.append(timeRead("First time read (D/M/Y): ", records.firstTime()));
    log.append(timeRead("Last time read (D/M/Y): ", records.lastTime()));
    log.append("Database contains " + std::to_string(table.rowCount()) + " lines of data.");
    // The flag is copied before it is cleared: the result still tells of the stop, and the next
    // read does not end at once.
    bool stopped = state.stopRequested;
    state.stopRequested = false;
    // A system clock set back during the read would give a negative span, which is shown as 0. A
    // span of 125 seconds is logged as 02:05.
    long elapsed = static_cast<long>(std::max<std::time_t>(0, std::time(nullptr) - started));
    log.append("Elapsed time for read: " + twoDigits(elapsed / 60 % 60) + ":" + twoDigits(elapsed % 60));
    log.selectLast();
    return stopped ? ReadResult::Stopped : ReadResult::Finished;
}

}  // namespace korvane
