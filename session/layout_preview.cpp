#include "session/layout_preview.h"

#include <algorithm>
#include <fstream>

#include "input/fields/field_splitter.h"
#include "input/source/text_encoding.h"

namespace korvane {

LineRole lineRole(int number, const FileLayout& layout)
{
    // A label row whose quoted labels hold line ends runs on over the lines after it.
    if (number == layout.labelLine ||
        (layout.labelLine > 0 && number > layout.labelLine && number <= layout.labelLastLine))
        return LineRole::labels;
    if (number == layout.unitsLine)
        return LineRole::units;
    if (number >= layout.dataLine)
        return LineRole::data;
    if (layout.labelLine == 0 || number < layout.labelLine)
        return LineRole::preamble;
    return LineRole::readPast;
}

std::vector<std::pair<std::size_t, std::size_t>> fieldSpans(std::string_view line, char delimiter)
{
    // The fields as a read splits them.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    FieldCursor cursor(line, delimiter);
    while (cursor.more()) {
        const std::string_view field = cursor.next();
        auto at = static_cast<std::size_t>(field.data() - line.data());
        std::size_t length = field.size();
        // A quoted field is shown with its quotes.
        if (at > 0 && line[at - 1] == '"' && at + length < line.size() && line[at + length] == '"') {
            --at;
            length += 2;
        }
        spans.emplace_back(at, length);
    }
    return spans;
}

std::vector<PreviewLine> previewLines(std::string_view bytes, const FileLayout& layout, int count,
                                      std::size_t maxLineLength)
{
    std::string text;
    TextDecoder decoder(layout.encoding);
    decoder.decode(bytes, text);
    std::vector<PreviewLine> lines;
    std::size_t at = 0;
    while (at < text.size() && static_cast<int>(lines.size()) < count) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        PreviewLine line;
        line.number = static_cast<int>(lines.size()) + 1;
        line.role = lineRole(line.number, layout);
        line.text = text.substr(at, std::min(end - at, maxLineLength));
        if (line.role == LineRole::data) {
            const auto spans = fieldSpans(line.text, layout.delimiter);
            for (int column : layout.timeColumns)
                if (column >= 0 && static_cast<std::size_t>(column) < spans.size())
                    line.timeFields.push_back(spans[static_cast<std::size_t>(column)]);
        }
        lines.push_back(std::move(line));
        // CR LF ends one line, as LF and CR alone do.
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::string_view lineRoleName(LineRole role)
{
    switch (role) {
    case LineRole::preamble:
        return "preamble";
    case LineRole::labels:
        return "labels";
    case LineRole::units:
        return "units";
    case LineRole::readPast:
        return "skipped";
    case LineRole::data:
        return "data";
    }
    return "data";
}

std::string fileStart(const std::string& path, std::size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(limit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return bytes;
}

}  // namespace korvane
