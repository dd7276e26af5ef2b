#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/source/text_encoding.h"

namespace korvane {

// The start (and possibly the end) of a file, decoded to UTF-8 and cut into
// lines. Each of LF, CR LF and CR ends a line.
struct SampleText {
    std::string headText;
    std::string tailText;
    // The complete lines of the head: index i is line i + 1 of the file. The
    // text after the head's last line end is left out unless the head is the
    // whole file.
    std::vector<std::string_view> head;
    // The complete lines of the tail, without its first (partial) line.
    std::vector<std::string_view> tail;
    // The head is not the whole file and holds no line end at all.
    bool headWithoutLineEnd = false;
};

SampleText decodeSample(std::string_view head, std::string_view tail, bool headIsWholeFile, TextEncoding encoding);

// Cuts text into lines (without their line ends). The text after the last
// line end is a line only with `keepUnended`.
std::vector<std::string_view> cutLines(std::string_view text, bool keepUnended);

// The fields of every line of a list, split with one delimiter.
class FieldTable {
public:
    FieldTable() = default;
    FieldTable(std::span<const std::string_view> lines, char delimiter);

    // Adds a line of fields given one by one (views that must outlive the table).
    void addLine(std::span<const std::string_view> fields);

    std::size_t lineCount() const noexcept { return starts_.empty() ? 0 : starts_.size() - 1; }
    std::size_t fieldCount(std::size_t line) const noexcept { return starts_[line + 1] - starts_[line]; }
    std::span<const std::string_view> fields(std::size_t line) const noexcept
    {
        return {fields_.data() + starts_[line], fieldCount(line)};
    }
    std::string_view field(std::size_t line, std::size_t index) const noexcept
    {
        return index < fieldCount(line) ? fields_[starts_[line] + index] : std::string_view{};
    }

private:
    std::vector<std::string_view> fields_;
    std::vector<std::uint32_t> starts_;
};

}  // namespace korvane
