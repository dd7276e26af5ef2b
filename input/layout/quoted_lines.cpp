#include "input/layout/quoted_lines.h"

#include "input/fields/quoted_line_ends.h"

namespace korvane {

namespace {

// Joins the lines of `lines` in place; records in `lastLine` (when given) where each ends.
bool joinLines(std::vector<std::string_view>& lines, char delimiter, std::vector<std::unique_ptr<std::string>>& store,
               std::vector<std::size_t>* lastLine)
{
    bool any = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!mayRunPastEnd(lines[i], delimiter))
            continue;
        std::string text(lines[i]);
        std::size_t last = i;
        bool closed = false;
        while (last + 1 < lines.size() && last + 1 - i < maxQuotedFieldLines) {
            ++last;
            text += ' ';
            text.append(lines[last]);
            if (text.size() > maxQuotedFieldBytes)
                break;
            if (!quoteRunsPastEnd(text, delimiter)) {
                closed = true;
                break;
            }
        }
        if (!closed)
            continue;
        store.push_back(std::make_unique<std::string>(std::move(text)));
        lines[i] = *store.back();
        for (std::size_t k = i + 1; k <= last; ++k) {
            lines[k] = std::string_view();
            if (lastLine != nullptr)
                (*lastLine)[k] = k;
        }
        if (lastLine != nullptr)
            (*lastLine)[i] = last;
        any = true;
        i = last;
    }
    return any;
}

}  // namespace

void QuotedLineJoin::markLabelRow(FileLayout& layout) const
{
    if (layout.labelLine <= 0)
        return;
    const auto index = static_cast<std::size_t>(layout.labelLine - 1);
    if (index < headLastLine.size() && headLastLine[index] > index)
        layout.labelLastLine = static_cast<int>(headLastLine[index]) + 1;
}

std::unique_ptr<QuotedLineJoin> joinQuotedLineEnds(const SampleText& sample, char delimiter)
{
    if (sample.headText.find('"') == std::string::npos && sample.tailText.find('"') == std::string::npos)
        return nullptr;
    auto join = std::make_unique<QuotedLineJoin>();
    join->text.head = sample.head;
    join->text.tail = sample.tail;
    join->text.headWithoutLineEnd = sample.headWithoutLineEnd;
    join->headLastLine.resize(sample.head.size());
    for (std::size_t i = 0; i < sample.head.size(); ++i)
        join->headLastLine[i] = i;
    const bool head = joinLines(join->text.head, delimiter, join->joined, &join->headLastLine);
    const bool tail = joinLines(join->text.tail, delimiter, join->joined, nullptr);
    if (!head && !tail)
        return nullptr;
    return join;
}

}  // namespace korvane
