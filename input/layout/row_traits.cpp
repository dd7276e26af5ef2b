#include "input/layout/row_traits.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "core/text.h"
#include "input/fields/field_splitter.h"
#include "input/fields/value_reader.h"

namespace korvane {

using namespace std::string_view_literals;

namespace {

// Whether `word` occurs in `text`, any case.
bool containsWord(std::string_view text, std::string_view word) noexcept
{
    if (word.size() > text.size())
        return false;
    // Tries the word at each offset: in "Timestamp" the word "stamp" is found at offset 4, the
    // last one that leaves room for five letters.
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i)
        if (sameWord(text.substr(i, word.size()), word))
            return true;
    return false;
}

// Compared as whole words in any case, so "AVG" matches and "Avg_T" does not.
constexpr std::array<std::string_view, 16> processingWords{"Avg", "Max", "Min",    "Smp",     "Tot",  "Std",
                                                           "Sum", "WVc", "WVT",    "Mean",    "Last", "Hst",
                                                           "Med", "Cnt", "StdDev", "Totalize"};

// Units that loggers write in a units row.
constexpr std::array<std::string_view, 72> unitWords{
    "C",    "F",     "K",    "V",     "mV",   "A",    "mA",  "W",   "kW",       "kWh",    "Wh",    "VA",
    "var",  "Hz",    "m",    "mm",    "cm",   "km",   "s",   "ms",  "min",      "h",      "Pa",    "hPa",
    "kPa",  "bar",   "mbar", "psi",   "ppm",  "ppb",  "lux", "lx",  "deg",      "Deg",    "Deg C", "DegC",
    "degC", "Deg F", "degF", "Volts", "Volt", "Amps", "Amp", "RH",  "TS",       "RN",     "m3",    "l",
    "L",    "g",     "kg",   "ohm",   "Ohm",  "dB",   "dBA", "dBm", "NTU",      "pH",     "S",     "mS",
    "uS",   "knots", "kts",  "mph",   "inHg", "mmHg", "in",  "ft",  "unitless", "counts", "Count", "Watts"};

}  // namespace

bool isBlankLine(std::string_view line) noexcept
{
    for (char c : line)
        if (c != ' ' && c != '\t')
            return false;
    // An empty line gets here as well and counts as blank.
    return true;
}

bool looksNumeric(std::string_view field) noexcept
{
    field = trim(field);
    if (field.empty())
        return false;
    // The file's decimal mark is not known here, so a field passes when it reads as a number with
    // either one.
    if (classifyValue(field, '.').kind == ValueKind::number || classifyValue(field, ',').kind == ValueKind::number)
        return true;
    // A date, a time or a serial number: begins with a digit, and digits are most of it.
    if (!isDigit(field.front()))
        return false;
    std::size_t digits = 0;
    for (char c : field)
        digits += isDigit(c);
    // Half is enough: 2024-05-01 has 8 digits in 10 characters and passes, "3rd floor" has 1 in 9
    // and does not.
    return digits * 2 >= field.size();
}

bool isSeparatorRow(std::span<const std::string_view> fields) noexcept
{
    for (std::string_view f : fields) {
        f = trim(f);
        // Blank fields are no objection, so a row of nothing but blanks, or of no fields, ends up
        // as a separator.
        if (f.empty())
            continue;
        // The limit of 8 bytes, brackets included, lets [#D] through and keeps longer bracketed
        // text such as [Temperature] out.
        if (f.front() == '[' && f.back() == ']' && f.size() <= 8)
            continue;
        const char c = f.front();
        if (c != '-' && c != '=' && c != '_' && c != '*' && c != '~')
            return false;
        // The whole field must repeat its first character: "----" passes, while "-5" and "-=-"
        // make the row something else.
        if (f.find_first_not_of(c) != std::string_view::npos)
            return false;
    }
    return true;
}

bool isProcessingRow(std::span<const std::string_view> fields) noexcept
{
    std::size_t words = 0;
    for (std::string_view f : fields) {
        f = trim(f);
        if (f.empty())
            continue;
        bool known = false;
        for (std::string_view word : processingWords)
            known = known || sameWord(f, word);
        // One non-empty field outside the list settles it, so a label row that happens to hold
        // "Max" is not taken for a processing row.
        if (!known)
            return false;
        ++words;
    }
    // A row of blanks has met no objection but holds no word either, hence the count.
    return words > 0;
}

bool isUnitLike(std::string_view field) noexcept
{
    field = trim(field);
    if (field.empty() || field.size() > 16)
        return false;
    for (std::string_view word : unitWords)
        if (field == word)
            return true;
    // A name with its unit after it ("Flow [m3/h]", "RH %") is a label.
    if (const std::size_t space = field.find(' '); space != std::string_view::npos && space >= 2) {
        bool name = true;
        for (char c : field.substr(0, space))
            name = name && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
        if (name && isUnitLike(field.substr(space + 1)))
            return false;
    }
    const char first = field.front();
    const char last = field.back();
    if ((first == '[' && last == ']') || (first == '(' && last == ')'))
        return true;
    // °, µ, ², ³ and the per-cent and per signs mark units.
    for (std::string_view mark : {"\xC2\xB0"sv, "\xC2\xB5"sv, "\xC2\xB2"sv, "\xC2\xB3"sv, "%"sv, "/"sv})
        if (field.find(mark) != std::string_view::npos)
            return true;
    for (std::string_view word : unitWords)
        if (field == word)
            return true;
    return false;
}

bool isUnitsRow(std::span<const std::string_view> fields) noexcept
{
    std::size_t nonEmpty = 0;
    std::size_t units = 0;
    for (std::string_view f : fields) {
        f = trim(f);
        if (f.empty())
            continue;
        ++nonEmpty;
        units += isUnitLike(f);
    }
    // Three fifths in whole numbers: 3 units in 5 fields give 15 against 15 and pass, 2 in 4 give
    // 10 against 12 and fail.
    return nonEmpty > 0 && units * 5 >= nonEmpty * 3;
}

bool isSettingsLine(std::span<const std::string_view> fields) noexcept
{
    if (fields.empty())
        return false;
    const std::string_view first = trim(fields.front());
    // Comment lines: ## and //, and * at the start of a line (the header of
    // an instrument's file), which begins no label.
    if (first.starts_with("##") || first.starts_with("//") || first.starts_with("*"))
        return true;
    // A key ending in a colon ("Range:", "Serial no.:") begins a key/value line.
    if (first.size() > 1 && first.back() == ':')
        return true;
    for (std::string_view f : fields) {
        if (f.find('=') != std::string_view::npos)
            return true;
        // A switch's setting: no channel is named TRUE or FALSE.
        if (const std::string_view t = trim(f); sameWord(t, "TRUE") || sameWord(t, "FALSE"))
            return true;
    }
    return false;
}

bool isLabelLike(std::span<const std::string_view> fields) noexcept
{
    if (isSettingsLine(fields))
        return false;
    std::size_t nonEmpty = 0;
    std::size_t numeric = 0;
    for (std::string_view f : fields) {
        f = trim(f);
        if (f.empty())
            continue;
        ++nonEmpty;
        numeric += looksNumeric(f);
    }
    // Of 10 fields 5 must be filled; of 6 filled ones 2 may look numeric (6 against 6) but not 3
    // (9 against 6). The test for zero covers a row without fields, which the half rule would let
    // pass.
    if (nonEmpty == 0 || nonEmpty * 2 < fields.size() || numeric * 3 > nonEmpty)
        return false;
    return !isSeparatorRow(fields) && !isProcessingRow(fields);
}

// The table is held by pointer and must outlive this object. known_ gets one slot for each line
// the table has now, so lines added later have no slot.
LabelLikeRows::LabelLikeRows(const FieldTable& table, char delimiter, std::size_t fieldCount)
    : table_(&table), delimiter_(delimiter), fieldCount_(fieldCount), known_(table.lineCount(), -1)
{}

bool LabelLikeRows::operator[](std::size_t line) const
{
    if (known_[line] < 0) {
        const std::size_t count = table_->fieldCount(line);
        // A line of one field (an event line, a comment) names no columns of
        // data lines that have several.
        const bool oneOfMany = count == 1 && fieldCount_ > 1;
        const bool fits =
            !oneOfMany &&
            (delimiter_ == whitespaceDelimiter ? count >= 1 : count + 1 >= fieldCount_ && count <= fieldCount_ + 1);
        known_[line] = fits && count > 0 && isLabelLike(table_->fields(line)) ? 1 : 0;
    }
    return known_[line] == 1;
}

bool namesTime(std::string_view label) noexcept
{
    for (std::string_view word : {"date"sv, "time"sv, "stamp"sv, "datum"sv, "zeit"sv, "tijd"sv, "fecha"sv, "hora"sv,
                                  "heure"sv, "created"sv, "year"sv, "jahr"sv, "elapsed"sv})
        if (containsWord(label, word))
            return true;
    return false;
}

TimePartName timePartOfLabel(std::string_view label) noexcept
{
    // The label's first word, units after it ("Hour [h]") aside.
    label = trim(label);
    std::size_t end = 0;
    while (end < label.size() && isLetter(label[end]))
        ++end;
    const std::string_view word = label.substr(0, end);
    auto any = [word](std::initializer_list<std::string_view> names) {
        return std::any_of(names.begin(), names.end(), [word](std::string_view n) { return sameWord(word, n); });
    };
    if (word.empty())
        return TimePartName::none;
    if (any({"hour", "hours", "hr", "hh", "stunde", "heure", "hora", "uur", "ora", "godzina"}))
        return TimePartName::hour;
    if (any({"minute", "minutes", "min", "minuten", "minuto", "minuut"}))
        return TimePartName::minute;
    if (any({"second", "seconds", "sec", "secs", "ss", "sekunde", "seconde", "segundo"}))
        return TimePartName::second;
    if (any({"time", "zeit", "uhrzeit", "tijd", "hhmm", "hhmmss", "heure", "hora", "tiempo", "ora", "aika", "tid"}))
        return TimePartName::timeOfDay;
    return TimePartName::none;
}

bool namesElapsedTime(std::string_view label) noexcept
{
    // Whole words only: "t [ms]", "Elapsed (s)", never the t of "Temp". A
    // unit alone ("s", "ms") names no time: it stands in a units row.
    std::size_t i = 0;
    while (i < label.size()) {
        while (i < label.size() && !isLetter(label[i]))
            ++i;
        const std::size_t start = i;
        while (i < label.size() && isLetter(label[i]))
            ++i;
        const std::string_view word = label.substr(start, i - start);
        for (std::string_view name : {"t"sv, "elapsed"sv, "runtime"sv, "relative"sv})
            if (!word.empty() && sameWord(word, name))
                return true;
    }
    return false;
}

bool namesCounter(std::string_view label) noexcept
{
    label = trim(label);
    // The whole label must match, since short words such as "No" or "ID" would otherwise be found
    // inside "Notes" or "Humidity".
    for (std::string_view word :
         {"#"sv, "RECORD"sv, "REC"sv, "RN"sv, "No"sv, "No."sv, "Nr"sv, "Nr."sv, "Number"sv, "Index"sv, "Idx"sv,
          "Position"sv, "Pos"sv, "Sample"sv, "Record Number"sv, "Rec Num"sv, "Days ago"sv, "ID"sv})
        if (sameWord(label, word))
            return true;
    // "# 1", "#1" and the like.
    return !label.empty() && label.front() == '#' && (label.size() == 1 || !isLetter(label[1]));
}

}  // namespace korvane
