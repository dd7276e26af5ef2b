#include "input/layout/number_marks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>

#include "core/option_ref.h"
#include "core/text.h"
#include "input/fields/value_reader.h"

namespace korvane {

namespace {

// The separator at p between digits of a number, and its length: a comma,
// a point, an apostrophe, or a space (a no-break or thin space too).
struct Separator {
    char mark = '\0';  // ',', '.', '\'' or ' '
    std::size_t length = 0;
};

Separator separatorAt(const char* p, const char* end) noexcept
{
    if (p >= end)
        return {};
    if (*p == ',' || *p == '.' || *p == '\'' || *p == ' ')
        return {*p, 1};
    const auto byte = [&](std::ptrdiff_t i) { return p + i < end ? static_cast<unsigned char>(p[i]) : 0u; };
    if (byte(0) == 0xC2 && byte(1) == 0xA0)
        return {' ', 2};
    if (byte(0) == 0xE2 && byte(1) == 0x80 && (byte(2) == 0x89 || byte(2) == 0xAF))
        return {' ', 3};
    return {};
}

DigitGroup groupOfMark(char mark) noexcept
{
    switch (mark) {
    case ',':
        return DigitGroup::comma;
    case '.':
        return DigitGroup::point;
    case ' ':
        return DigitGroup::space;
    case '\'':
        return DigitGroup::apostrophe;
    default:
        return DigitGroup::none;
    }
}

// What one field says of the marks.
struct Shape {
    enum class Kind {
        none,       // no number
        whole,      // a whole number without marks (52, 17 °C): says nothing of the marks
        decides,    // reads only with `decimal` as the decimal mark (grouped by `group`, if set)
        groupOnly,  // digits grouped by `group` and no decimal mark (1,234,567 or 1 234)
        ambiguous,  // one `mark` before exactly three digits: decimal, or a group mark
    };
    Kind kind = Kind::none;
    char decimal = '\0';
    DigitGroup group = DigitGroup::none;
    char mark = '\0';
};

// A few values of a number's look, kept in place: the lengths of its runs of
// digits, or the separators between them. A number of more is no reading.
template <typename T>
class Few {
public:
    static constexpr std::size_t most = 8;
    bool push_back(T value) noexcept
    {
        if (count_ == most)
            return false;
        items_[count_++] = value;
        return true;
    }
    std::size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }
    T operator[](std::size_t i) const noexcept { return items_[i]; }
    T front() const noexcept { return items_[0]; }
    T back() const noexcept { return items_[count_ - 1]; }
    const T* begin() const noexcept { return items_.data(); }
    const T* end() const noexcept { return items_.data() + count_; }

private:
    std::array<T, most> items_{};
    std::size_t count_ = 0;
};

// Whether digit runs (their lengths) are groups of three after a first group
// of one to three that does not begin with 0.
bool groupsOfThree(const Few<std::size_t>& runs, std::size_t count, bool firstIsZero) noexcept
{
    if (count < 2 || runs[0] < 1 || runs[0] > 3 || firstIsZero)
        return false;
    for (std::size_t i = 1; i < count; ++i)
        if (runs[i] != 3)
            return false;
    return true;
}

Shape shapeOf(std::string_view field)
{
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
        field.remove_prefix(1);
    if (!field.empty() && (field.front() == '-' || field.front() == '+'))
        field.remove_prefix(1);
    const char* const begin = field.data();
    const char* const end = begin + field.size();
    // The digits, and the separators between them.
    Few<std::size_t> runs;
    Few<char> marks;
    const char* p = begin;
    const bool firstIsZero = p < end && *p == '0';
    std::size_t run = 0;
    while (p < end && isDigit(*p)) {
        ++run;
        ++p;
    }
    // A number without a whole part (.427, ,5) decides its mark.
    if (run == 0) {
        const Separator s = separatorAt(p, end);
        if ((s.mark == '.' || s.mark == ',') && p + 1 < end && isDigit(p[1]) &&
            classifyValue(field, s.mark).kind == ValueKind::number)
            return {Shape::Kind::decides, s.mark, DigitGroup::none, '\0'};
        return {};
    }
    runs.push_back(run);
    for (;;) {
        const Separator s = separatorAt(p, end);
        if (s.length == 0 || p + s.length >= end || !isDigit(p[s.length]))
            break;
        p += s.length;
        run = 0;
        while (p < end && isDigit(*p)) {
            ++run;
            ++p;
        }
        if (!marks.push_back(s.mark) || !runs.push_back(run))
            return {};
    }
    // What follows the digits must leave a number (a unit may follow, nothing else); a field
    // of nothing but digits and marks needs no more looking at.
    const bool bare = p == end;
    if (marks.empty())
        return bare || classifyValue(field, '.').kind == ValueKind::number ? Shape{Shape::Kind::whole} : Shape{};

    Shape shape;
    const char last = marks.back();
    bool othersAlike = true;
    for (std::size_t i = 0; i + 1 < marks.size(); ++i)
        othersAlike = othersAlike && marks[i] == marks.front();
    const bool lastOnce = std::count(marks.begin(), marks.end(), last) == 1;
    if ((last == '.' || last == ',') && lastOnce && othersAlike) {
        // The last mark is decimal; those before it group the whole part.
        if (marks.size() == 1) {
            const bool couldGroup = groupsOfThree(runs, 2, firstIsZero);
            shape = couldGroup ? Shape{Shape::Kind::ambiguous, '\0', DigitGroup::none, last}
                               : Shape{Shape::Kind::decides, last, DigitGroup::none, '\0'};
        } else if (groupsOfThree(runs, runs.size() - 1, firstIsZero)) {
            shape = {Shape::Kind::decides, last, groupOfMark(marks.front()), '\0'};
        }
    } else if (othersAlike && last == marks.front() && groupsOfThree(runs, runs.size(), firstIsZero)) {
        // One mark throughout: it groups, and no decimal mark follows.
        const DigitGroup group = groupOfMark(last);
        if (last == ',' || last == '.')
            shape = {Shape::Kind::decides, last == ',' ? '.' : ',', group, '\0'};
        else
            shape = {Shape::Kind::groupOnly, '\0', group, '\0'};
    }
    if (bare)
        return shape;
    switch (shape.kind) {
    case Shape::Kind::none:
    case Shape::Kind::whole:
        return {};
    case Shape::Kind::decides:
        return classifyValue(field, shape.decimal, shape.group).kind == ValueKind::number ? shape : Shape{};
    case Shape::Kind::groupOnly:
        return classifyValue(field, '.', shape.group).kind == ValueKind::number ? shape : Shape{};
    case Shape::Kind::ambiguous:
        return classifyValue(field, shape.mark).kind == ValueKind::number ? shape : Shape{};
    }
    return {};
}

std::string columnName(std::size_t column, const std::vector<std::string>& labels)
{
    std::string name = std::to_string(column + 1);
    if (column < labels.size() && !labels[column].empty())
        name += " \"" + labels[column] + "\"";
    return name;
}

std::string valueText(double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// The fields that leave the mark in doubt, by column: how many, and the first.
struct Doubt {
    std::size_t count = 0;
    std::string first;
};

}  // namespace

NumberMarks chooseNumberMarks(const DataLines& data, char delimiter, const std::vector<std::string>& labels,
                              const NumberMarkHints& hints)
{
    // Votes for each decimal mark, and for each group mark under each decimal mark.
    std::size_t commaVotes = 0;
    std::size_t pointVotes = 0;
    std::map<std::pair<char, DigitGroup>, std::size_t> groupVotes;
    std::size_t spaceOrApostrophe[2] = {0, 0};
    std::map<char, std::map<std::size_t, Doubt>> doubts;  // by mark, by column
    std::map<std::size_t, std::size_t> wholeNumbers;      // by column
    data.forEach([&](std::span<const std::string_view> fields) {
        for (std::size_t c = 0; c < fields.size(); ++c) {
            if (data.isTimeColumn(c))
                continue;
            const Shape shape = shapeOf(fields[c]);
            switch (shape.kind) {
            case Shape::Kind::none:
                break;
            case Shape::Kind::whole:
                ++wholeNumbers[c];
                break;
            case Shape::Kind::decides:
                ++(shape.decimal == ',' ? commaVotes : pointVotes);
                if (shape.group != DigitGroup::none)
                    ++groupVotes[{shape.decimal, shape.group}];
                break;
            case Shape::Kind::groupOnly:
                ++spaceOrApostrophe[shape.group == DigitGroup::space ? 0 : 1];
                break;
            case Shape::Kind::ambiguous: {
                // Decimal under its own mark, a group mark under the other.
                const char other = shape.mark == ',' ? '.' : ',';
                ++groupVotes[{other, groupOfMark(shape.mark)}];
                Doubt& doubt = doubts[shape.mark][c];
                if (doubt.count++ == 0)
                    doubt.first = std::string(fields[c]);
                break;
            }
            }
        }
    });

    NumberMarks marks;
    const bool groupGivesMark = hints.group && (*hints.group == DigitGroup::comma || *hints.group == DigitGroup::point);
    bool closeCall = false;
    if (hints.decimal) {
        marks.decimal = *hints.decimal;
    } else if (groupGivesMark) {
        marks.decimal = *hints.group == DigitGroup::comma ? '.' : ',';
    } else if (commaVotes > 0 || pointVotes > 0) {
        marks.decimal = commaVotes > pointVotes ? ',' : '.';
        if (commaVotes > 0 && pointVotes > 0)
            marks.warnings.push_back(
                {Severity::warning, "decimal mark undecided: " + std::to_string(commaVotes) +
                                        " numbers are written with a comma and " + std::to_string(pointVotes) +
                                        " with a point; read with a " + (marks.decimal == ',' ? "comma" : "point")});
    } else {
        // Nothing decides. Loggers write a channel with a fixed number of
        // decimals, and whole numbers below a thousand without a group mark:
        // a column that holds such whole numbers beside its marks looks
        // grouped, one whose every number carries the mark looks decimal.
        // The reading most columns look like is taken; a point between
        // fields delimited by commas is decimal, and where the look leaves it
        // open, a comma there groups and elsewhere is decimal, as is the custom.
        const bool commas = doubts.count(',') > 0;
        const bool points = doubts.count('.') > 0;
        std::size_t pointReading = 0;  // columns that look read right with a decimal point
        std::size_t commaReading = 0;  // and with a decimal comma
        for (const auto& [mark, columns] : doubts)
            for (const auto& entry : columns) {
                const bool looksGrouped = wholeNumbers.count(entry.first) > 0;
                ++((mark == ',') == looksGrouped ? pointReading : commaReading);
            }
        if (delimiter == ',' || pointReading > commaReading)
            marks.decimal = '.';
        else if (commaReading > pointReading)
            marks.decimal = ',';
        else
            marks.decimal = commas ? ',' : '.';
        closeCall = commas || (points && delimiter != ',');
    }

    // The group mark: the one the numbers use under the decimal mark taken.
    if (hints.group && !(groupGivesMark && hints.decimal && digitGroupChar(*hints.group) == marks.decimal)) {
        marks.group = *hints.group;
    } else {
        if (hints.group)
            marks.warnings.push_back({Severity::warning, "the digit group mark \"" +
                                                             std::string(digitGroupName(*hints.group)) +
                                                             "\" is the decimal mark; digits are read ungrouped"});
        std::size_t best = 0;
        for (const auto& [key, votes] : groupVotes)
            if (key.first == marks.decimal && votes > best) {
                best = votes;
                marks.group = key.second;
            }
        const std::array<DigitGroup, 2> others{DigitGroup::space, DigitGroup::apostrophe};
        for (std::size_t i = 0; i < others.size(); ++i)
            if (spaceOrApostrophe[i] + groupVotes[{marks.decimal, others[i]}] > best) {
                best = spaceOrApostrophe[i] + groupVotes[{marks.decimal, others[i]}];
                marks.group = others[i];
            }
        // White space between fields cannot stand inside a number.
        if (marks.group == DigitGroup::space && delimiter == whitespaceDelimiter)
            marks.group = DigitGroup::none;
    }

    if (!closeCall)
        return marks;
    // A comma before three digits is a decimal comma in some exports and a
    // group mark in others: every column of them is named. A point is named
    // where it is read as a group mark or its column looks grouped.
    for (const auto& [mark, columns] : doubts) {
        if (mark == '.' && delimiter == ',')
            continue;
        const bool decimal = mark == marks.decimal;
        const char* markName = mark == ',' ? "comma" : "point";
        std::string names;
        std::string example;
        std::size_t named = 0;
        for (const auto& [column, doubt] : columns) {
            if (mark == '.' && decimal && wholeNumbers.count(column) == 0)
                continue;
            ++named;
            names += (names.empty() ? "" : ", ") + columnName(column, labels);
            if (example.empty()) {
                const std::optional<double> value = readValue(doubt.first, marks.decimal, marks.group);
                example = "\"" + doubt.first + "\"" + (value ? " is " + valueText(*value) : std::string());
            }
        }
        if (named == 0)
            continue;
        std::string text = std::string(named == 1 ? "column " : "columns ") + names + ": every " + markName +
                           " in the numbers stands before three digits, and no number of the file tells a decimal " +
                           markName + " from digit groups; read as " +
                           (decimal ? std::string("a decimal ") + markName : std::string("digit groups")) + " (" +
                           example + "); ";
        if (decimal)
            text += std::string("if the ") + markName + "s group digits, give " +
                    optionRef("digit-group", std::string(1, mark));
        else
            text += std::string("if the ") + markName + "s are decimal " + markName + "s, give " +
                    (mark == ',' ? optionRef("decimal", ",") : optionRef("digit-group", ","));
        marks.warnings.push_back({Severity::warning, std::move(text)});
    }
    return marks;
}

}  // namespace korvane
