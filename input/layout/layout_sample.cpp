#include "input/layout/layout_sample.h"

#include <array>

#include "input/fields/field_splitter.h"

namespace korvane {

namespace {

// Drops the text up to and including the first line end (a CR LF counts as one).
std::string_view afterFirstLineEnd(std::string_view text)
{
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos)
        return {};
    std::size_t next = end + 1;
    if (text[end] == '\r' && next < text.size() && text[next] == '\n')
        ++next;
    return text.substr(next);
}

}  // namespace

std::vector<std::string_view> cutLines(std::string_view text, bool keepUnended)
{
    std::vector<std::string_view> lines;
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r')
            continue;
        lines.push_back(text.substr(from, i - from));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        from = i + 1;
    }
    if (keepUnended && from < text.size())
        lines.push_back(text.substr(from));
    return lines;
}

SampleText decodeSample(std::string_view head, std::string_view tail, bool headIsWholeFile, TextEncoding encoding)
{
    SampleText sample;
    TextDecoder headDecoder(encoding);
    headDecoder.decode(head, sample.headText);
    if (headIsWholeFile)
        headDecoder.finish(sample.headText);
    sample.head = cutLines(sample.headText, headIsWholeFile);
    sample.headWithoutLineEnd =
        !headIsWholeFile && sample.headText.find_first_of("\r\n") == std::string::npos && !sample.headText.empty();

    if (!headIsWholeFile && !tail.empty()) {
        // A UTF-16 file has an even length, so a tail of odd length begins inside a code unit.
        const bool utf16 = encoding == TextEncoding::utf16le || encoding == TextEncoding::utf16be;
        if (utf16 && tail.size() % 2 == 1)
            tail.remove_prefix(1);
        // The tail never begins with the file's byte-order mark; decode it as text after one.
        TextDecoder tailDecoder(encoding == TextEncoding::utf8Bom ? TextEncoding::utf8 : encoding);
        std::string_view marked = tail;
        std::string withMark;
        if (byteOrderMarkLength(tail, encoding) > 0) {
            // Keep a first character that looks like a byte-order mark: it is text here.
            withMark = encoding == TextEncoding::utf16le   ? std::string("\xFF\xFE")
                       : encoding == TextEncoding::utf16be ? std::string("\xFE\xFF")
                                                           : std::string("\xEF\xBB\xBF");
            withMark.append(tail);
            marked = withMark;
        }
        tailDecoder.decode(marked, sample.tailText);
        tailDecoder.finish(sample.tailText);
        sample.tail = cutLines(afterFirstLineEnd(sample.tailText), true);
    }
    return sample;
}

FieldTable::FieldTable(std::span<const std::string_view> lines, char delimiter)
{
    starts_.reserve(lines.size() + 1);
    fields_.reserve(lines.size() * 4);
    starts_.push_back(0);
    std::array<std::string_view, 64> buffer;
    std::vector<std::string_view> wide;
    for (std::string_view line : lines) {
        // Room for all lines as wide as the first ones, so the fields are seldom moved.
        if (starts_.size() == 33)
            fields_.reserve(fields_.size() / 32 * (lines.size() + 1) + 64);
        const std::size_t count = splitFields(line, delimiter, buffer);
        if (count <= buffer.size()) {
            fields_.insert(fields_.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
        } else {
            wide.resize(count);
            splitFields(line, delimiter, wide);
            fields_.insert(fields_.end(), wide.begin(), wide.end());
        }
        starts_.push_back(static_cast<std::uint32_t>(fields_.size()));
    }
}

void FieldTable::addLine(std::span<const std::string_view> fields)
{
    if (starts_.empty())
        starts_.push_back(0);
    fields_.insert(fields_.end(), fields.begin(), fields.end());
    starts_.push_back(static_cast<std::uint32_t>(fields_.size()));
}

}  // namespace korvane
