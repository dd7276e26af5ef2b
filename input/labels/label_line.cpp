/*
 * Cleans a file's first line down to its label text and cuts such text into labels. The splitter
 * keeps an unfinished quoted label between calls, so the lines given to one splitter must come in
 * their order.
 */
#include "input/labels/label_line.h"

#include <cstring>

namespace korvane {

std::string_view labelLineText(std::string_view line) noexcept
{
    if (line.substr(0, 3) == "\xEF\xBB\xBF")
        line.remove_prefix(3);
    line = line.substr(0, line.find('\0'));
    std::size_t lf = line.find('\n');
    if (lf != std::string_view::npos)
        line = line.substr(0, lf > 0 && line[lf - 1] == '\r' ? lf - 1 : lf);
    // The label list a labels-only read gives ends in one space; a template
    // made from it names its last label without that space.
    if (line.ends_with(' '))
        line.remove_suffix(1);
    return line;
}

void LabelLineSplitter::split(std::string_view line, std::vector<std::string>& labels)
{
    if (line.empty())
        return;
    std::size_t from = 0;
    for (;;) {
        std::size_t comma = line.find(delimiter_, from);
        std::string_view field =
            line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
        bool closes = !field.empty() && field.back() == '"';
        if (open_) {
            // Puts back the delimiter that the search took out. For a label carried over from the
            // line before, it stands in for the line break: `"a` and then `b"` give `"a,b"`.
            quoted_ += delimiter_;
            quoted_ += field;
            if (closes) {
                open_ = false;
                labels.push_back(std::move(quoted_));
                quoted_.clear();
            }
        } else {
            if (!field.empty() && field.front() == ' ')
                field.remove_prefix(1);
            bool opens = !field.empty() && field.front() == '"';
            closes = !field.empty() && field.back() == '"';
            if (opens && !closes && field.size() > 1) {
                open_ = true;
                quoted_.assign(field);
            } else {
                labels.emplace_back(field);
            }
        }
        if (comma == std::string_view::npos)
            break;
        // After a delimiter that ends the line, the next pass finds an empty field: "a," gives "a"
        // and an empty label.
        from = comma + 1;
    }
}

}  // namespace korvane
