#include "input/layout/label_repeats.h"

#include <algorithm>
#include <string>

#include "input/fields/field_splitter.h"

namespace korvane {

namespace {

std::vector<std::string> words(std::span<const std::string_view> fields)
{
    std::vector<std::string> list;
    for (std::string_view field : fields) {
        while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
            field.remove_prefix(1);
        while (!field.empty() && (field.back() == ' ' || field.back() == '\t'))
            field.remove_suffix(1);
        if (!field.empty())
            list.push_back(unquoteField(field));
    }
    std::sort(list.begin(), list.end());
    return list;
}

}  // namespace

bool sameLabelWords(std::span<const std::string_view> a, std::span<const std::string_view> b)
{
    const std::vector<std::string> first = words(a);
    return first.size() >= 2 && first == words(b);
}

bool repeatsLabelRowAbove(const FieldTable& head, const LabelLikeRows& labelLike,
                          const std::vector<std::optional<std::int64_t>>& times, std::size_t row, std::size_t firstLine)
{
    bool data = false;
    for (std::size_t line = row; line-- > firstLine;) {
        if (line < times.size() && times[line]) {
            data = true;
            continue;
        }
        if (data && head.fieldCount(line) > 0 && labelLike[line] && sameLabelWords(head.fields(line), head.fields(row)))
            return true;
    }
    return false;
}

}  // namespace korvane
