/*
 * Reads a small fixed amount from the start of a file in binary mode and cuts the first line out
 * of it, so the cost does not grow with the file. An empty file gives an empty line, not a
 * failure.
 */
#include "output/first_line.h"

#include <cstdio>
#include <memory>

namespace korvane {

std::optional<FirstLine> readFirstLine(const std::string& path, std::size_t limit)
{
    if (path.find('\0') != std::string::npos)
        return std::nullopt;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return std::nullopt;
    FirstLine line;
    // Room for the limit, a CR LF, and one more byte to see that it is too long.
    std::string buffer(limit + 3, '\0');
    std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
    if (std::ferror(file.get()))
        return std::nullopt;
    buffer.resize(got);
    std::size_t end = buffer.find('\n');
    bool hasEnd = end != std::string::npos;
    std::string_view text(buffer.data(), hasEnd ? end : buffer.size());
    // Dropped before the length test, so with a limit of 5 "abcde\r\n" still fits. A CR without a
    // LF stays in the text.
    if (!text.empty() && text.back() == '\r' && hasEnd)
        text.remove_suffix(1);
    if (text.size() > limit) {
        line.tooLong = true;
        text = text.substr(0, limit);
        hasEnd = false;
    }
    line.text.assign(text);
    if (hasEnd)
        line.text += '\n';
    return line;
}

}  // namespace korvane
