#include "input/csv_record_reader.h"

#include <iterator>
#include <string>

#include "datetime/local_time.h"
#include "input/day_text.h"
#include "input/interval_snap.h"
#include "input/line_filter.h"
#include "input/number_text.h"

namespace korvane {

namespace {

// The window composes these lines in buffers of the given sizes: the
// "Starting day" and format-found notes, and the text of a skipped line.
constexpr std::size_t maxNoteLine = 50;
constexpr std::size_t maxSkippedText = 200;

bool isTextChar(char c) noexcept
{
    auto code = static_cast<unsigned char>(c);
    return code >= ':' && code <= 0x7F;
}

// Fields that form a clock time the calendar can take (month and day not checked against each other).
bool isValidTime(const DateTimeFields& f) noexcept
{
    return f.year >= 1970 && f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= 31 && f.hour >= 0 &&
           f.hour <= 23 && f.minute >= 0 && f.minute <= 59 && f.second >= 0 && f.second <= 59;
}

DateTimeFields withClock(DateTimeFields date, const DateTimeFields& clock) noexcept
{
    date.hour = clock.hour;
    date.minute = clock.minute;
    date.second = clock.second;
    return date;
}

bool sameDate(const DateTimeFields& a, const DateTimeFields& b) noexcept
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace

CsvRecordReader::CsvRecordReader(TimeSeriesTable& table, SettingsProvider& settings, ReadingHost& host, MessageLog& log,
                                 RecordSetup setup)
    : table_(table), settings_(settings), host_(host), log_(log), setup_(std::move(setup)),
      workRow_(0, table.labelCount())
{
    std::size_t columns = workRow_.size();
    runSums_.assign(columns, RunSum{});
    touched_.reserve(columns);
    bracketOpenClock_ = localFields(setup_.bracketStart);
    bracketCloseClock_ = localFields(setup_.bracketEnd);
}

CsvRecordReader::Outcome CsvRecordReader::handleLine(std::string_view line)
{
    if (line.size() < shortestDataLine || isMarkedLine(line))
        return Outcome::Passed;
    char& delimiter = setup_.fieldDelimiter;
    if (line.find(delimiter) == std::string_view::npos) {
        if (line.find(';') != std::string_view::npos) {
            delimiter = ';';
        } else {
            delimiter = ',';
            if (line.find(',') == std::string_view::npos)
                return Outcome::Passed;
        }
    }
    DateTimeFields fields;
    try {
        std::optional<std::size_t> valuesAt = readDateTime(line, fields);
        if (!valuesAt)
            return Outcome::Failed;
        return handleTime(line, fields, *valuesAt);
    } catch (const InvalidTimeError&) {
        return skipLine(line);
    }
}

// Parses with the selected format; when that fails, tries every other format
// of the box in order and leaves the first that fits selected.
std::optional<std::size_t> CsvRecordReader::readDateTime(std::string_view line, DateTimeFields& fields)
{
    std::optional<std::size_t> valuesAt = parseDateTime(line, settings_.dateFormat(), fields, log_);
    if (valuesAt)
        return valuesAt;
    int original = settings_.dateFormat();
    log_.append("Error- could not read date using specified format. Searching formats...");
    for (int j = 0; j < static_cast<int>(dateFormatItems.size()); ++j) {
        if (j == original)
            continue;
        settings_.setDateFormat(j);
        valuesAt = parseDateTime(line, settings_.dateFormat(), fields, log_);
        if (valuesAt) {
            std::string note =
                "NOTE- find matching time format in format # " + std::to_string(settings_.dateFormat() + 1);
            log_.append(std::string_view(note).substr(0, maxNoteLine));
            return valuesAt;
        }
        log_.append("NOTE- Type " + std::to_string(j + 1) + " does not match the format in the file.");
    }
    log_.appendAndSelect("ERROR- could not read date from file.  Check correct format is selected.");
    return std::nullopt;
}

CsvRecordReader::Outcome CsvRecordReader::handleTime(std::string_view line, DateTimeFields& fields,
                                                     std::size_t valuesAt)
{
    if (fields.year < 1990)
        return Outcome::Passed;
    if (fields.month > 12 || !isValidTime(fields))
        return formatNotCorrect();
    std::optional<TimeValue> made = makeLocalTime(fields);
    if (!made)
        return formatNotCorrect();
    TimeValue t = *made;
    TimeValue lineTime = t;  // the time made from the fields, for the window and the snapping

    // A line 11 to 59 seconds (give or take whole minutes) behind the line
    // before is taken as a logger clock step back and moved 10 seconds back.
    if ((previousTime_ - t) % 60 >= 11) {
        t -= 10;
        // The whole date is taken from the new time, so a step back over
        // midnight stays on the previous day.
        fields = localFields(t);
        std::optional<TimeValue> again = makeLocalTime(fields);
        if (!again)
            return skipLine(line);
        lineTime = *again;
    }
    lastTime_ = t;
    if (!firstSet_) {
        firstSet_ = true;
        firstTime_ = t;
        std::string day = "Starting day " + longDateText(t);
        log_.append(std::string_view(day).substr(0, maxNoteLine));
        settings_.setWriteStartDate(t);
    }
    noteDay(t);

    if (settings_.bracketEnabled()) {
        std::optional<bool> inside = insideBracket(fields, lineTime);
        if (!inside)
            return skipLine(line);
        if (!*inside)
            return Outcome::Passed;
    }

    TimeValue snapped = lineTime + snapOffset(setup_.interval, fields.minute, fields.second);
    if (!runOpen_ || snapped != runTime_) {
        ++run_;
        runTime_ = snapped;
        runOpen_ = true;
    }
    // A line whose time the table already holds is merged into that row as
    // it is read: present values replace, as insertRow's merge does, without
    // building and copying a row first. A new time goes through workRow_.
    if (DataRow* stored = storedRow(snapped)) {
        if (stored->size() < workRow_.size())
            stored->resize(workRow_.size());
        readValues(line, valuesAt, *stored);
    } else {
        resetWorkRow();
        workRow_.time = snapped;
        readValues(line, valuesAt, workRow_);
        table_.insertRow(workRow_);
    }
    ++lines_;
    host_.pumpMessages();
    return Outcome::Stored;
}

// The table's row at `time`, or nothing. Lines of a file in time order meet
// the last row, the row found for the line before, or the one after it; any
// other time is looked up by bisection, which also moves the cursor to where
// a new row for that time will go.
DataRow* CsvRecordReader::storedRow(TimeValue time)
{
    const std::size_t count = table_.rowCount();
    if (count == 0)
        return nullptr;
    const TimeValue lastTime = table_.lastRow().time;
    if (time >= lastTime) {
        cursor_ = count - 1;
        return time == lastTime ? &*std::prev(table_.end()) : nullptr;
    }
    if (time < table_.firstRow().time) {
        cursor_ = 0;
        return nullptr;
    }
    for (std::size_t i = cursor_; i < count && i <= cursor_ + 1; ++i) {
        DataRow& row = table_.row(i);
        if (row.time == time) {
            cursor_ = i;
            return &row;
        }
    }
    std::size_t low = 0;
    std::size_t high = count;
    while (low < high) {
        std::size_t middle = low + (high - low) / 2;
        if (table_.row(middle).time < time)
            low = middle + 1;
        else
            high = middle;
    }
    cursor_ = low;
    if (low < count && table_.row(low).time == time)
        return &table_.row(low);
    return nullptr;
}

// Whether the line's time lies in the day's evaluation window (both ends
// included); nothing when the window's ends cannot be made for its date.
std::optional<bool> CsvRecordReader::insideBracket(const DateTimeFields& fields, TimeValue time)
{
    if (!bracketKnown_ || !sameDate(fields, bracketDate_)) {
        std::optional<TimeValue> open = makeLocalTime(withClock(fields, bracketOpenClock_));
        std::optional<TimeValue> close = makeLocalTime(withClock(fields, bracketCloseClock_));
        if (!open || !close)
            return std::nullopt;
        bracketOpen_ = *open;
        bracketClose_ = *close;
        bracketDate_ = fields;
        bracketKnown_ = true;
    }
    return time >= bracketOpen_ && time <= bracketClose_;
}

// Announces each new local day of month.
void CsvRecordReader::noteDay(TimeValue t)
{
    // Lines of one minute share their day; only a new minute asks the calendar.
    int day = previousDay_;
    if (t < dayKnownFrom_ || t >= dayKnownUntil_) {
        DateTimeFields local = localFields(t);
        day = local.day;
        dayKnownFrom_ = t - local.second;
        dayKnownUntil_ = dayKnownFrom_ + 60;
    }
    if (!previousSet_) {
        previousSet_ = true;
        previousTime_ = t;
        previousDay_ = day;
    }
    if (day != previousDay_) {
        std::string text = "Starting day " + longDateText(t);
        log_.append(std::string_view(text).substr(0, maxNoteLine));
    }
    previousTime_ = t;
    previousDay_ = day;
}

inline void CsvRecordReader::store(DataRow& row, int column, double value)
{
    auto c = static_cast<std::size_t>(column);
    if (c >= workRow_.size())
        return;
    if (setup_.averaging) {
        // The mean of the run: the sum of its readings in file order over their count.
        RunSum& sum = runSums_[c];
        if (sum.run != run_) {
            sum.run = run_;
            sum.total = value;
            sum.count = 1.0;
        } else {
            sum.total += value;
            sum.count += 1.0;
            value = sum.total / sum.count;
        }
    }
    row.set(c, value);
    if (&row == &workRow_)
        touched_.push_back(c);
}

// Reads the value fields from p on into `row`, one per header label.
void CsvRecordReader::readValues(std::string_view line, std::size_t p, DataRow& row)
{
    const char* s = line.data();
    const std::size_t n = line.size();
    const char d = setup_.fieldDelimiter;
    // The position just past the next delimiter at or after `from`, or npos.
    // Fields are short, so a plain scan beats a library search here.
    auto pastNext = [s, n, d](std::size_t from) -> std::size_t {
        for (std::size_t i = from; i < n; ++i)
            if (s[i] == d)
                return i + 1;
        return std::string_view::npos;
    };
    for (int column : setup_.columnMap) {
        if (column < 0) {
            p = pastNext(p);
            if (p == std::string_view::npos)
                return;
            continue;
        }
        if (p >= n) {
            log_.append("!!!!! ERROR reading data- column mismatch !!!!!");
            return;
        }
        char c = s[p];
        if (c == d) {
            ++blanks_;
            ++p;
            continue;
        }
        if (c == '\n' && p == n - 1)
            return;
        if (isTextChar(c)) {
            // Text fields take no label: the next numeric field is read for this one.
            bool blank = false;
            for (;;) {
                if (c == d && p + 1 < n && s[p + 1] == d) {
                    ++p;
                    blank = true;
                    break;
                }
                p = pastNext(p);
                if (p == std::string_view::npos)
                    return;
                if (p >= n || !isTextChar(s[p]))
                    break;
                c = s[p];
            }
            if (blank || (p < n && s[p] == d)) {
                ++blanks_;
                if (!blank)
                    ++p;
                continue;
            }
            // Nothing but the line end after the text: no reading for this label.
            if (p >= n || (s[p] == '\n' && p == n - 1))
                return;
        }
        const char* stop = s + p;
        store(row, column, leadingNumber(s + p, s + n, stop));
        // The delimiter cannot lie inside the number that was read.
        p = pastNext(static_cast<std::size_t>(stop - s));
        if (p == std::string_view::npos)
            p = n;
    }
}

void CsvRecordReader::resetWorkRow()
{
    for (std::size_t c : touched_) {
        workRow_.setValue(c, DataRow::fillerValue);
        workRow_.clear(c);
    }
    touched_.clear();
}

CsvRecordReader::Outcome CsvRecordReader::skipLine(std::string_view line)
{
    log_.append("Error processing line- line skipped- line length " + std::to_string(line.size()));
    std::string_view text = line.substr(0, line.find('\0'));
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    log_.append(text.substr(0, maxSkippedText));
    ++lines_;
    host_.pumpMessages();
    return Outcome::Stored;
}

CsvRecordReader::Outcome CsvRecordReader::formatNotCorrect()
{
    log_.append("ERROR- Date/Time format not correct.");
    log_.append("   Please clear data, select the correct Date/Time format, and reenter the data.");
    log_.selectLast();
    return Outcome::Failed;
}

}  // namespace korvane
