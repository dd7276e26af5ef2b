#pragma once

#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

namespace korvane {

// The lines of an XML file, one at a time, and a place in the current line.
// CR LF and a lone CR are each read as one line feed, which stays at the end
// of its line, so no marker of the markup ("-->", "]]>", "?>") is split
// between two lines. A line longer than maxLineLength stops the read
// (XmlReadStop), so that no file without line ends is held whole.
class XmlLineSource {
public:
    // Four times the longest markup the reader takes (1 MiB), so that the
    // line the writer makes of the longest start tag read over many lines,
    // its values put in quotes, indented and followed by text, reads back.
    static constexpr std::size_t maxLineLength = std::size_t{4} << 20;

    explicit XmlLineSource(std::streambuf& in) noexcept : in_(in) {}

    // Makes the place stand on a character, reading further lines when the
    // current one is used up; false at the end of the input.
    bool more();

    // The current line from the place on; empty when more() is false.
    std::string_view rest() const noexcept { return std::string_view(line_).substr(place_); }

    // Moves the place on by n characters of the current line.
    void advance(std::size_t n) noexcept { place_ += n; }

    // The place's column in its line, from 0.
    std::size_t column() const noexcept { return place_; }

    // Lines read so far, which is the number of the line the place is in.
    std::size_t lineNumber() const noexcept { return lines_; }

private:
    bool readLine();

    std::streambuf& in_;
    std::string line_;
    std::size_t place_ = 0;
    std::size_t lines_ = 0;
};

}  // namespace korvane
