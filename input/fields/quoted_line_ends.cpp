#include "input/fields/quoted_line_ends.h"

#include "input/fields/field_splitter.h"

namespace korvane {

bool quoteRunsPastEnd(std::string_view line, char delimiter) noexcept
{
    line = field_text::dropLineEnd(line);
    const char* p = line.data();
    const char* const end = p + line.size();
    const bool blanks = delimiter == whitespaceDelimiter;
    const bool tabPads = delimiter != '\t';
    for (;;) {
        // Padding before the field (white space between fields).
        while (p < end && (*p == ' ' || (tabPads && *p == '\t')) && (blanks || *p != delimiter))
            ++p;
        if (p < end && *p == '"') {
            const char* close = field_text::closingQuote(p + 1, end);
            if (close == end)
                return true;
            p = close + 1;
        }
        // The rest of the field, to the next delimiter.
        if (blanks) {
            while (p < end && !field_text::isBlank(*p))
                ++p;
        } else {
            p = field_text::find(p, end, delimiter);
            if (p < end)
                ++p;
        }
        if (p >= end)
            return false;
    }
}

}  // namespace korvane
