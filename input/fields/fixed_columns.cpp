#include "input/fields/fixed_columns.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <optional>

#include "input/fields/field_splitter.h"

namespace korvane {

namespace {

bool isBlank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

// Counts characters from the start of a line to byte offsets that rise.
class CharacterCounter {
public:
    explicit CharacterCounter(std::string_view line) noexcept : line_(line) {}

    std::uint32_t at(std::size_t offset) noexcept
    {
        for (; byte_ < offset && byte_ < line_.size(); ++byte_) {
            const auto c = static_cast<unsigned char>(line_[byte_]);
            if (c == '\t')
                position_ = (position_ / tabWidth + 1) * tabWidth;
            else if ((c & 0xC0) != 0x80)
                ++position_;
        }
        return position_;
    }

private:
    std::string_view line_;
    std::size_t byte_ = 0;
    std::uint32_t position_ = 0;
};

// The bytes a field stands on in its line: a quoted field from its opening
// quote, and up to the white space after it.
std::pair<std::size_t, std::size_t> rawExtent(std::string_view line, std::string_view field) noexcept
{
    // A view that is not into the line stands nowhere in it.
    if (field.data() < line.data() || field.data() + field.size() > line.data() + line.size())
        return {0, 0};
    std::size_t from = static_cast<std::size_t>(field.data() - line.data());
    std::size_t to = from + field.size();
    if (from > 0 && line[from - 1] == '"' && (from == 1 || isBlank(line[from - 2])))
        --from;
    while (to < line.size() && !isBlank(line[to]))
        ++to;
    return {from, to};
}

bool isQuoted(std::string_view line, std::string_view field) noexcept
{
    if (field.data() <= line.data() || field.data() > line.data() + line.size())
        return false;
    const auto from = static_cast<std::size_t>(field.data() - line.data());
    return from > 0 && line[from - 1] == '"' && (from == 1 || isBlank(line[from - 2]));
}

}  // namespace

std::vector<ColumnSpan> characterSpans(std::string_view line, std::span<const std::string_view> fields)
{
    std::vector<ColumnSpan> spans;
    spans.reserve(fields.size());
    CharacterCounter count(line);
    for (std::string_view field : fields) {
        const auto [from, to] = rawExtent(line, field);
        const std::uint32_t start = count.at(from);
        spans.push_back({start, count.at(to)});
    }
    return spans;
}

namespace {

// The fields of a line of printable ASCII without a double quote (its characters are its bytes:
// no tab, no byte outside ASCII; no quoted field that may hold a space), counted eight bytes at a
// time; nothing for any other line.
std::optional<std::size_t> asciiFieldCount(std::string_view line) noexcept
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t high = 0x8080808080808080ull;
    constexpr std::uint64_t spaces = ones * ' ';
    const char* p = line.data();
    const char* const end = p + line.size();
    std::uint64_t odd = 0;  // the high bit of a byte below a space or above 0x7F
    std::size_t fields = 0;
    std::uint64_t before = 0;  // the high bit set when the byte before the word is no space
    if constexpr (std::endian::native == std::endian::little) {
        for (; end - p >= 8; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            const std::uint64_t quotes = word ^ (ones * '"');
            odd |= ((word - spaces) & ~word) | word | ((quotes - ones) & ~quotes);
            // The high bit of each byte that is no space (a space xor ' ' is zero; no byte here is above 0x7F).
            const std::uint64_t text = ((word ^ spaces) + ~high) & high;
            // A field begins at a byte of text after a space (or the line's start): one bit per
            // beginning at the bottom of its byte, the bytes summed by a multiplication.
            fields += static_cast<std::size_t>((((text & ~((text << 8) | before)) >> 7) * ones) >> 56);
            before = (text >> 56) & 0x80;
        }
    }
    if ((odd & high) != 0)
        return std::nullopt;
    bool inField = before != 0;
    for (; p < end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < ' ' || c > 0x7F || c == '"')
            return std::nullopt;
        const bool text = c != ' ';
        fields += text && !inField;
        inField = text;
    }
    return fields;
}

}  // namespace

bool linesUpWithColumns(std::string_view line, std::span<const ColumnSpan> columns) noexcept
{
    line = field_text::dropLineEnd(line);
    const char* p = line.data();
    const char* const end = p + line.size();
    if (const std::optional<std::size_t> fields = asciiFieldCount(line)) {
        // Each character a byte. As many fields as columns, text under every column and a space in
        // every gap between two: each field stands under a column of its own (one that bridged a
        // gap, stood in one, or shared a column would leave a column without a field of its own).
        if (*fields != columns.size())
            return false;
        const std::string_view text = line;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const std::size_t from = columns[k].from;
            const std::size_t to = std::min<std::size_t>(columns[k].to, text.size());
            if (from >= to)
                return false;
            // Numbers stand from the right, and columns a space apart: the character at each end
            // tells most lines at once.
            if (text[to - 1] == ' ') {
                std::size_t at = from;
                while (at < to && text[at] == ' ')
                    ++at;
                if (at == to)
                    return false;
            }
            if (k + 1 < columns.size()) {
                std::size_t gap = columns[k].to;
                const std::size_t next = std::min<std::size_t>(columns[k + 1].from, text.size());
                while (gap < next && text[gap] != ' ')
                    ++gap;
                if (gap >= next)
                    return false;
            }
        }
        return true;
    }
    std::uint32_t position = 0;
    std::size_t k = 0;
    for (;;) {
        for (; p < end && isBlank(*p); ++p)
            position = *p == '\t' ? (position / tabWidth + 1) * tabWidth : position + 1;
        if (p == end)
            return k == columns.size();
        if (k == columns.size() || *p == '"')
            return false;
        const std::uint32_t from = position;
        for (; p < end && !isBlank(*p); ++p)
            position += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
        // Under its own column, and under neither neighbour.
        if (columns[k].from >= position || from >= columns[k].to ||
            (k + 1 < columns.size() && columns[k + 1].from < position) || (k > 0 && from < columns[k - 1].to))
            return false;
        ++k;
    }
}

void placeFields(std::string_view line, std::span<const ColumnSpan> columns, PlacedLine& out)
{
    line = field_text::dropLineEnd(line);
    out.placement = Placement::placed;
    out.linedUp = false;
    // A column no field stands under yet holds no view at all.
    out.columns.assign(columns.size(), PlacedField{});
    out.beyond.clear();
    auto taken = [&out](std::size_t c) { return out.columns[c].text.data() != nullptr; };
    CharacterCounter count(line);
    std::size_t column = 0;  // the first column the next field may stand under
    FieldCursor cursor(line, whitespaceDelimiter);
    while (cursor.more()) {
        const std::string_view field = cursor.next();
        const auto [fromByte, toByte] = rawExtent(line, field);
        const std::uint32_t from = count.at(fromByte);
        const std::uint32_t to = count.at(toByte);
        const PlacedField placed{field, isQuoted(line, field)};
        while (column < columns.size() && columns[column].to <= from)
            ++column;
        if (column == columns.size()) {
            out.beyond.push_back(placed);
            continue;
        }
        const bool overlaps = columns[column].from < to;
        const bool overlapsNext = column + 1 < columns.size() && columns[column + 1].from < to;
        if (!overlaps || overlapsNext || taken(column)) {
            out.placement = Placement::unplaceable;
            return;
        }
        out.columns[column] = placed;
    }
    out.linedUp = out.beyond.empty();
    // An empty column points just past the field before it.
    std::string_view before = line.substr(0, 0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (taken(c)) {
            const std::size_t end = rawExtent(line, out.columns[c].text).second;
            before = line.substr(end, 0);
        } else {
            out.columns[c].text = before;
            out.linedUp = false;
        }
    }
}

bool joinPlacedFields(const PlacedLine& placed, char separator, std::string& out)
{
    out.clear();
    bool first = true;
    auto add = [&](const PlacedField& field) {
        if (field.text.find(separator) != std::string_view::npos)
            return false;
        if (!first)
            out += separator;
        first = false;
        if (field.quoted)
            out += '"';
        out.append(field.text);
        if (field.quoted)
            out += '"';
        return true;
    };
    for (const PlacedField& field : placed.columns)
        if (!add(field))
            return false;
    for (const PlacedField& field : placed.beyond)
        if (!add(field))
            return false;
    return true;
}

std::size_t columnOfWord(ColumnSpan word, std::span<const ColumnSpan> columns) noexcept
{
    std::size_t best = columns.size();
    std::uint32_t most = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::uint32_t from = std::max(columns[c].from, word.from);
        const std::uint32_t to = std::min(columns[c].to, word.to);
        if (to > from && to - from > most) {
            most = to - from;
            best = c;
        }
    }
    if (best < columns.size())
        return best;
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].from >= word.to)
            return c;
    return columns.size() - 1;
}

bool holdsLabelOfWords(std::string_view line, std::span<const ColumnSpan> columns)
{
    if (columns.empty())
        return false;
    std::vector<std::string_view> fields;
    FieldCursor cursor(line, whitespaceDelimiter);
    while (cursor.more())
        fields.push_back(cursor.next());
    const std::vector<ColumnSpan> spans = characterSpans(line, fields);
    bool spread = false;
    bool joined = false;
    for (std::size_t k = 0; k + 1 < spans.size(); ++k) {
        if (spans[k].to + 1 != spans[k + 1].from) {
            spread = true;
            continue;
        }
        joined = joined || columnOfWord(spans[k], columns) == columnOfWord(spans[k + 1], columns);
    }
    return spread && joined;
}

std::vector<std::string> wordsUnderColumns(std::string_view line, std::span<const ColumnSpan> columns)
{
    std::vector<std::string> words(columns.size());
    if (columns.empty())
        return words;
    std::vector<std::string_view> fields;
    FieldCursor cursor(line, whitespaceDelimiter);
    while (cursor.more())
        fields.push_back(cursor.next());
    const std::vector<ColumnSpan> spans = characterSpans(line, fields);
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const std::size_t best = columnOfWord(spans[k], columns);
        if (!words[best].empty())
            words[best] += ' ';
        words[best] += unquoteField(fields[k]);
    }
    return words;
}

std::string columnSpansText(std::span<const ColumnSpan> columns)
{
    std::string text;
    for (const ColumnSpan& span : columns) {
        if (!text.empty())
            text += ',';
        text += std::to_string(span.from + 1) + "-" + std::to_string(span.to);
    }
    return text;
}

bool parseColumnSpans(std::string_view text, std::vector<ColumnSpan>& out)
{
    std::vector<ColumnSpan> spans;
    auto number = [](std::string_view digits, std::uint32_t& value) {
        while (!digits.empty() && isBlank(digits.front()))
            digits.remove_prefix(1);
        while (!digits.empty() && isBlank(digits.back()))
            digits.remove_suffix(1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
    };
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t comma = text.find(',', at);
        if (comma == std::string_view::npos)
            comma = text.size();
        const std::string_view part = text.substr(at, comma - at);
        const std::size_t dash = part.find('-');
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        if (dash == std::string_view::npos || !number(part.substr(0, dash), first) ||
            !number(part.substr(dash + 1), last) || first < 1 || last < first || last > 1'000'000)
            return false;
        if (!spans.empty() && first <= spans.back().to)
            return false;
        spans.push_back({first - 1, last});
        at = comma + 1;
    }
    out = std::move(spans);
    return true;
}

}  // namespace korvane
