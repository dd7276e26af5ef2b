/*
 * Renders local date and time fields as text, straight into a caller's buffer. writeDatePart
 * produces everything before the time of day and DigitWriter::time the rest; because of that
 * split, DateTimeLineWriter can keep the first part from line to line and redo it when the date
 * changes. The overloads taking a TimeValue convert it with localFields and then share the same
 * path. No bounds are checked while writing and no terminating zero is added, so callers supply
 * the room and rely on the returned length.
 */
#include <charconv>
#include <cstring>
#include <string>

#include "datetime/format_date_time.h"
#include "datetime/local_time.h"

namespace korvane {

namespace {

// Appends decimal text to a caller's buffer, as "%0<width>d" would: the sign
// counts toward the width and zeros fill between it and the digits.
class DigitWriter {
public:
    explicit DigitWriter(char* out) noexcept : start_(out), cursor_(out) {}

    std::size_t length() const noexcept { return static_cast<std::size_t>(cursor_ - start_); }

    void put(char c) noexcept { *cursor_++ = c; }

    // Values that fit the width take the short paths for widths 2 and 4; anything else goes
    // through to_chars. The width is a minimum: a longer number is written whole.
    void padded(std::int32_t value, int width) noexcept
    {
        if (width == 2 && value >= 0 && value < 100) {
            put(static_cast<char>('0' + value / 10));
            put(static_cast<char>('0' + value % 10));
            return;
        }
        // 2024 gives 2024 / 1000 = 2, 20 % 10 = 0, 202 % 10 = 2 and 2024 % 10 = 4.
        if (width == 4 && value >= 0 && value < 10000) {
            put(static_cast<char>('0' + value / 1000));
            put(static_cast<char>('0' + value / 100 % 10));
            put(static_cast<char>('0' + value / 10 % 10));
            put(static_cast<char>('0' + value % 10));
            return;
        }
        char digits[16];
        // Widened before the negation, since the lowest 32-bit value has no positive counterpart
        // in 32 bits.
        const std::int64_t magnitude = value < 0 ? -std::int64_t{value} : std::int64_t{value};
        const auto result = std::to_chars(digits, digits + sizeof digits, magnitude);
        const int count = static_cast<int>(result.ptr - digits);
        // For -5 at width 4 the fill starts at 3, the sign takes one place and two zeros follow:
        // "-005". For 12345 it is -1 and the fill loop does not run.
        int fill = width - count;
        if (value < 0) {
            put('-');
            --fill;
        }
        for (; fill > 0; --fill)
            put('0');
        for (int i = 0; i < count; ++i)
            put(digits[i]);
    }

    // The last two characters of the year written in decimal (a shorter
    // text is filled with zeros in front).
    void twoDigitYear(std::int32_t year) noexcept
    {
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof digits, year);
        const auto count = result.ptr - digits;
        // One character means a year of 0 to 9, so 5 becomes "05"; for 2024 the last two
        // characters give "24".
        if (count < 2) {
            put('0');
            put(digits[0]);
            return;
        }
        put(result.ptr[-2]);
        put(result.ptr[-1]);
    }

    // hh<mark>mm<mark>ss, or hhmmss without a mark.
    void time(const DateTimeFields& f, char mark) noexcept
    {
        padded(f.hour, 2);
        if (mark != '\0')
            put(mark);
        padded(f.minute, 2);
        if (mark != '\0')
            put(mark);
        padded(f.second, 2);
    }

    // The separator between date and time of the slash formats; an empty
    // one writes nothing.
    void separator(std::string_view text) noexcept
    {
        for (char c : text)
            put(c);
    }

private:
    char* start_;
    char* cursor_;
};

// What separates hours, minutes and seconds in the format ('\0': nothing).
constexpr char timeMark(DateFormat format) noexcept
{
    switch (format) {
    case DateFormat::compact:
    case DateFormat::compactTwoColumnsFirst:
    case DateFormat::compactTwoColumnsSecond:
    case DateFormat::isoCompact:
    case DateFormat::shortYearCommaTime:
        return '\0';
    // The slash formats and the remaining dashed ones land here; a format added to the enumeration
    // gets colons unless it is listed above.
    default:
        return ':';
    }
}

// Everything the format writes before the time of day, which always comes last.
void writeDatePart(const DateTimeFields& f, DateFormat format, std::string_view separator, DigitWriter& w) noexcept
{
    // The caller's separator is used by the slash formats alone. The other formats have a fixed
    // mark before the time, and the reader depends on their character positions.
    switch (format) {
    case DateFormat::monthDayYear:
    case DateFormat::monthDayShortYear:
        w.padded(f.month, 2);
        w.put('/');
        w.padded(f.day, 2);
        w.put('/');
        if (format == DateFormat::monthDayYear)
            w.padded(f.year, 4);
        else
            w.twoDigitYear(f.year);
        w.separator(separator);
        break;
    case DateFormat::dayMonthShortYear:
        w.padded(f.day, 2);
        w.put('/');
        w.padded(f.month, 2);
        w.put('/');
        w.twoDigitYear(f.year);
        w.separator(separator);
        break;
    case DateFormat::yearMonthDay:
        w.padded(f.year, 4);
        w.put('/');
        w.padded(f.month, 2);
        w.put('/');
        w.padded(f.day, 2);
        w.separator(separator);
        break;
    case DateFormat::compactShortYearColons:
    case DateFormat::shortYearCommaTime:
        w.twoDigitYear(f.year);
        w.padded(f.month, 2);
        w.padded(f.day, 2);
        if (format == DateFormat::compactShortYearColons) {
            w.put('-');
        } else {
            w.put(',');
            w.put(' ');
        }
        break;
    // The two-column formats write the same text as the plain compact one, such as "20240305-";
    // they differ only when a line is read.
    case DateFormat::compactColons:
    case DateFormat::compact:
    case DateFormat::compactTwoColumnsFirst:
    case DateFormat::compactTwoColumnsSecond:
    case DateFormat::isoCompact:
        w.padded(f.year, 4);
        w.padded(f.month, 2);
        w.padded(f.day, 2);
        w.put(format == DateFormat::isoCompact ? 'T' : '-');
        break;
    case DateFormat::isoWithZone:
        w.padded(f.year, 4);
        w.put('-');
        w.padded(f.month, 2);
        w.put('-');
        w.padded(f.day, 2);
        w.put('T');
        break;
    case DateFormat::dayMonthYear:
        w.padded(f.day, 2);
        w.put('/');
        w.padded(f.month, 2);
        w.put('/');
        w.padded(f.year, 4);
        w.separator(separator);
        break;
    }
}

}  // namespace

std::size_t formatDateTime(TimeValue time, DateFormat format, std::string_view separator, char* out) noexcept
{
    return formatDateTime(localFields(time), format, separator, out);
}

std::size_t formatDateTime(const DateTimeFields& f, DateFormat format, std::string_view separator, char* out) noexcept
{
    DigitWriter w(out);
    writeDatePart(f, format, separator, w);
    w.time(f, timeMark(format));
    return w.length();
}

// Keeps its own copy of the separator, so the caller's text need not outlive the writer. datePart_
// gets its full size here because write() fills it through data(), which cannot make the string
// grow.
DateTimeLineWriter::DateTimeLineWriter(DateFormat format, std::string_view separator)
    : format_(format), separator_(separator), datePart_(maxDateTimeText + separator.size(), '\0')
{}

std::size_t DateTimeLineWriter::write(const DateTimeFields& f, char* out) noexcept
{
    // Only year, month and day are compared, so 23:59:59 followed by midnight rebuilds the text
    // while a change of hour does not. dateKnown_ is needed for the first line: localFields can
    // return all-zero fields, which would equal the initial date_ before any text exists.
    if (!dateKnown_ || f.year != date_.year || f.month != date_.month || f.day != date_.day) {
        DigitWriter w(datePart_.data());
        writeDatePart(f, format_, separator_, w);
        datePartLength_ = w.length();
        date_ = f;
        dateKnown_ = true;
    }
    // Copies the used length, not the string's size, which includes unused room; the time of day
    // then starts right after the date part.
    std::memcpy(out, datePart_.data(), datePartLength_);
    DigitWriter w(out + datePartLength_);
    w.time(f, timeMark(format_));
    return datePartLength_ + w.length();
}

std::string formatDateTime(TimeValue time, DateFormat format, std::string_view separator)
{
    char buffer[maxDateTimeText];
    // The length returned by the call marks the end of the text, as the buffer holds no
    // terminator.
    return std::string(buffer, formatDateTime(time, format, separator, buffer));
}

}  // namespace korvane
