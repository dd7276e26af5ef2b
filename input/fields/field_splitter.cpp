#include "input/fields/field_splitter.h"

namespace korvane {

std::size_t splitFields(std::string_view line, char delimiter, std::span<std::string_view> fields) noexcept
{
    FieldCursor cursor(line, delimiter);
    std::size_t count = 0;
    while (cursor.more()) {
        const std::string_view field = cursor.next();
        if (count < fields.size())
            fields[count] = field;
        ++count;
    }
    return count;
}

std::optional<std::string_view> textAfterField(std::string_view line, std::string_view field, char delimiter) noexcept
{
    const char* p = field.data() + field.size();
    const char* end = line.data() + line.size();
    if (delimiter == whitespaceDelimiter) {
        // Past a closing quote and the rest of the field, to the white space after it.
        while (p < end && *p != ' ' && *p != '\t')
            ++p;
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        if (p == end)
            return std::nullopt;
        return std::string_view(p, static_cast<std::size_t>(end - p));
    }
    p = field_text::find(p, end, delimiter);
    if (p == end)
        return std::nullopt;
    ++p;
    return std::string_view(p, static_cast<std::size_t>(end - p));
}

std::string unquoteField(std::string_view field)
{
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        text.push_back(field[i]);
        if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"')
            ++i;
    }
    return text;
}

}  // namespace korvane
