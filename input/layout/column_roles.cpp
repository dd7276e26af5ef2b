#include "input/layout/column_roles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "core/text.h"
#include "input/fields/value_reader.h"
#include "input/layout/row_traits.h"

namespace korvane {

using namespace std::string_view_literals;

namespace {

// A compass point after a number (52.5004 N) makes a coordinate, not a reading with a unit.
bool isCompassPoint(std::string_view unit) noexcept
{
    for (std::string_view point : {"N"sv, "S"sv, "E"sv, "W"sv, "NE"sv, "NW"sv, "SE"sv, "SW"sv})
        if (unit == point)
            return true;
    return false;
}

// A reading that a record counter could hold: a whole number of safe size.
bool isWholeNumber(double value) noexcept
{
    return std::fabs(value) < 9.0e15 && std::trunc(value) == value;
}

// Whether the numbers of a column that may be an index (it is named like one,
// or stands before the timestamp without a label) are one: whole numbers that step by
// exactly one from line to line, apart from a few restarts (the tail of a
// sample follows the head with a jump). A column that holds decimals, a
// constant or anything else is a channel; when in doubt, a numeric column is
// a channel. A label that names a counter (RECORD, #) or the unit RN lets
// fewer lines decide.
bool isIndex(bool wholeNumbers, std::size_t stepsByOne, std::size_t otherSteps, bool namedIndex) noexcept
{
    const std::size_t steps = stepsByOne + otherSteps;
    if (!wholeNumbers || steps < (namedIndex ? 1u : 3u))
        return false;
    const std::size_t restarts = 1 + steps / 10;
    return otherSteps <= restarts && stepsByOne > otherSteps;
}

// Whether a column holds codes written in hexadecimal digits (registers,
// ids: 0100, 0A3C), whose numbers are no decimal readings: every value is
// of hexadecimal digits alone and of one width, three at least, and some
// mix digits with the letters A to F without reading as a number (1E5 does).
class HexCodes {
public:
    void take(std::string_view field, bool number)
    {
        if (!hexOnly_)
            return;
        while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
            field.remove_prefix(1);
        while (!field.empty() && (field.back() == ' ' || field.back() == '\t'))
            field.remove_suffix(1);
        bool digits = false;
        bool letters = false;
        for (char c : field) {
            const bool digit = isDigit(c);
            const bool letter = (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
            hexOnly_ = hexOnly_ && (digit || letter);
            digits = digits || digit;
            letters = letters || letter;
        }
        if (width_ == 0)
            width_ = field.size();
        hexOnly_ = hexOnly_ && field.size() == width_;
        mixed_ = mixed_ || (digits && letters && !number);
    }
    bool codes() const noexcept { return hexOnly_ && mixed_ && width_ >= 3; }

private:
    std::size_t width_ = 0;
    bool hexOnly_ = true;
    bool mixed_ = false;
};

}  // namespace

bool DataLines::isTimeColumn(std::size_t column) const
{
    return std::find(timeColumns->begin(), timeColumns->end(), static_cast<int>(column)) != timeColumns->end();
}

bool endsWithDelimiter(const DataLines& data, char delimiter)
{
    if (delimiter == whitespaceDelimiter)
        return false;
    bool any = false;
    bool all = true;
    data.forEach([&](std::span<const std::string_view> fields) {
        any = true;
        all = all && fields.size() > 1 && fields.back().empty() && !data.isTimeColumn(fields.size() - 1);
    });
    return any && all;
}

std::vector<ColumnFinding> findColumnRoles(const DataLines& data, std::size_t count, char decimalMark, DigitGroup group,
                                           const std::vector<std::string>& labels,
                                           const std::vector<std::string>& units)
{
    std::vector<ColumnFinding> findings(count);

    struct Tally {
        std::size_t numbers = 0;
        std::size_t numberLike = 0;  // text that reads as a number with other marks
        std::size_t text = 0;
        std::size_t integers = 0;
        HexCodes hex;
        std::map<std::string, std::size_t, std::less<>> units;
        // Steps between the numbers of one line and the next: by exactly one, and any other.
        std::optional<double> previous;
        std::size_t stepsByOne = 0;
        std::size_t otherSteps = 0;
    };
    int firstTime = static_cast<int>(count);
    for (int column : *data.timeColumns)
        firstTime = std::min(firstTime, column);
    std::vector<Tally> tallies(count);
    data.forEach([&](std::span<const std::string_view> fields) {
        for (std::size_t c = 0; c < count && c < fields.size(); ++c) {
            if (data.isTimeColumn(c))
                continue;
            const ValueReading reading = classifyValue(fields[c], decimalMark, group);
            Tally& tally = tallies[c];
            if (reading.kind != ValueKind::missing)
                tally.hex.take(fields[c], reading.kind == ValueKind::number);
            if (reading.kind == ValueKind::text && looksLikeNumber(fields[c])) {
                ++tally.numberLike;
            } else if (reading.kind == ValueKind::text ||
                       (reading.kind == ValueKind::number && isCompassPoint(reading.unit))) {
                ++tally.text;
            } else if (reading.kind == ValueKind::number) {
                ++tally.numbers;
                tally.integers += isWholeNumber(reading.value);
                if (tally.previous) {
                    const double step = reading.value - *tally.previous;
                    ++(step == 1 || step == -1 ? tally.stepsByOne : tally.otherSteps);
                }
                tally.previous = reading.value;
                if (!reading.unit.empty())
                    ++tally.units[std::string(reading.unit)];
            }
        }
    });

    for (std::size_t c = 0; c < count; ++c) {
        ColumnFinding& finding = findings[c];
        if (data.isTimeColumn(c)) {
            finding.role = ColumnRole::time;
            continue;
        }
        const Tally& tally = tallies[c];
        finding.numbers = tally.numbers;
        const std::string& label = c < labels.size() ? labels[c] : std::string();
        const std::string& unit = c < units.size() ? units[c] : std::string();
        const std::size_t present = tally.numbers + tally.numberLike + tally.text;
        if (present == 0) {
            // An empty column under a date or time name is none of the readings.
            finding.role = label.empty() || namesTime(label) ? ColumnRole::ignored : ColumnRole::channel;
            continue;
        }
        // A column of numbers keeps its place among the channels through a
        // run of error words (ERR, Overflow): only where words are as common
        // as numbers is it text. Words in a channel are counted as they are read.
        finding.hexCodes = tally.hex.codes();
        if ((tally.numbers + tally.numberLike) * 2 <= present || finding.hexCodes) {
            finding.role = ColumnRole::text;
            continue;
        }
        const bool namedIndex = namesCounter(label) || unit == "RN";
        // Before the timestamp, a column without a label may be an index too;
        // one whose label names something else (Pulses) is that.
        const bool mayBeIndex = namedIndex || (static_cast<int>(c) < firstTime && trim(label).empty());
        finding.role =
            mayBeIndex && isIndex(tally.integers == tally.numbers, tally.stepsByOne, tally.otherSteps, namedIndex)
                ? ColumnRole::counter
                : ColumnRole::channel;
        // A unit written in (nearly) every cell is the column's unit.
        for (const auto& [text, seen] : tally.units)
            if (seen * 5 >= tally.numbers * 4)
                finding.cellUnit = text;
    }
    return findings;
}

}  // namespace korvane
