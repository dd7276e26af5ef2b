#include "output/split_names.h"

#include <charconv>

#include "datetime/local_time.h"

namespace korvane {
namespace {

// Appends `value` as "%0<width>d" would.
void appendDigits(std::string& out, int value, int width)
{
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (auto written = static_cast<int>(end - digits); value >= 0 && written < width; ++written)
        out += '0';
    out.append(digits, end);
}

}  // namespace

SplitNames::SplitNames(std::string_view path)
{
    std::size_t nameStart = path.find_last_of("/");
#ifdef _WIN32
    nameStart = path.find_last_of("/\\");
#endif
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    // The search covers the whole path, so the dot may belong to a folder: in "/a.b/data" it is at
    // 2 and the name starts at 5, which means no extension.
    std::size_t dot = path.rfind('.');
    // A full stop that opens the file name (".hidden") does not start an extension.
    hasExtension_ = dot != std::string_view::npos && dot > nameStart;
    base_ = path.substr(0, hasExtension_ ? dot : path.size());
    if (hasExtension_)
        extension_ = path.substr(dot + 1);
}

std::string SplitNames::tagged(std::string_view tag) const
{
    std::string name = base_;
    name += ' ';
    name += tag;
    if (hasExtension_) {
        name += '.';
        name += extension_;
    }
    return name;
}

std::string SplitNames::dateTag(TimeValue time, bool fourDigitYear)
{
    DateTimeFields f = localFields(time);
    std::string tag;
    if (fourDigitYear)
        appendDigits(tag, f.year, 4);
    else
        appendDigits(tag, f.year >= 2000 ? f.year - 2000 : (f.year % 100 + 100) % 100, 2);
    appendDigits(tag, f.month, 2);
    appendDigits(tag, f.day, 2);
    return tag;
}

}  // namespace korvane
