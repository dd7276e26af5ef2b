#include "input/layout/file_layout.h"

namespace korvane {

std::string defaultColumnLabel(std::string_view fileName, std::size_t field)
{
    const std::size_t slash = fileName.find_last_of("/\\");
    if (slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    const std::size_t dot = fileName.rfind('.');
    // A dot at index 0 starts no extension.
    if (dot != std::string_view::npos && dot > 0)
        fileName = fileName.substr(0, dot);
    return std::string(fileName) + "." + std::to_string(field + 1);
}

std::string columnNumbers(std::span<const int> columns)
{
    std::string text;
    for (int column : columns) {
        if (!text.empty())
            text += ',';
        text += std::to_string(column + 1);
    }
    return text;
}

}  // namespace korvane
