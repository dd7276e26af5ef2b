#include "input/layout/fixed_column_search.h"

#include <algorithm>

namespace korvane {

namespace {

// Lines wider than this many characters are not looked at by position.
constexpr std::uint32_t widestLine = 16384;

struct DataLine {
    const FieldTable* table;
    std::size_t index;
    std::string_view text;
};

std::vector<DataLine> dataLines(const FixedColumnQuery& q)
{
    std::vector<DataLine> lines;
    for (std::size_t i = q.dataLine; i < q.head->lineCount() && i < q.headTimes->size(); ++i)
        if ((*q.headTimes)[i])
            lines.push_back({q.head, i, q.text->head[i]});
    for (std::size_t i = 0; i < q.tail->lineCount() && i < q.tailTimes->size(); ++i)
        if ((*q.tailTimes)[i])
            lines.push_back({q.tail, i, q.text->tail[i]});
    return lines;
}

// Per character, how many data lines fill it; empty for lines too wide.
std::vector<std::uint32_t> filledCounts(const std::vector<DataLine>& lines)
{
    std::vector<std::uint32_t> filled;
    for (const DataLine& line : lines) {
        for (const ColumnSpan& span : characterSpans(line.text, line.table->fields(line.index))) {
            if (span.to > widestLine)
                return {};
            if (filled.size() < span.to)
                filled.resize(span.to, 0);
            for (std::uint32_t p = span.from; p < span.to; ++p)
                ++filled[p];
        }
    }
    return filled;
}

// The runs of characters that at least `least` data lines fill.
std::vector<ColumnSpan> occupiedRuns(const std::vector<std::uint32_t>& filled, std::uint32_t least)
{
    std::vector<ColumnSpan> runs;
    for (std::uint32_t p = 0; p < filled.size(); ++p) {
        if (filled[p] < least)
            continue;
        if (!runs.empty() && runs.back().to == p)
            ++runs.back().to;
        else
            runs.push_back({p, p + 1});
    }
    return runs;
}

// The table's lines, the data lines that do not line up one to one split by position.
FieldTable placedTable(const FieldTable& table, const std::vector<std::string_view>& text,
                       const std::vector<std::optional<std::int64_t>>& times, std::size_t firstData,
                       std::span<const ColumnSpan> columns)
{
    FieldTable placedLines;
    PlacedLine placed;
    std::vector<std::string_view> fields;
    for (std::size_t i = 0; i < table.lineCount(); ++i) {
        const bool data = i >= firstData && i < times.size() && times[i];
        if (data && table.fieldCount(i) != columns.size()) {
            placeFields(text[i], columns, placed);
            if (placed.placement == Placement::placed) {
                fields.clear();
                for (const PlacedField& field : placed.columns)
                    fields.push_back(field.text);
                for (const PlacedField& field : placed.beyond)
                    fields.push_back(field.text);
                placedLines.addLine(fields);
                continue;
            }
        }
        placedLines.addLine(table.fields(i));
    }
    return placedLines;
}

}  // namespace

FixedColumnSplit splitAtFixedColumns(const FixedColumnQuery& q)
{
    FixedColumnSplit split;
    const std::vector<DataLine> lines = dataLines(q);
    if (lines.size() < 2)
        return split;
    const std::vector<std::uint32_t> filled = filledCounts(lines);
    // The columns of every character some line fills hold when every line stands under them. Where
    // one does not, a line that alone reaches across a gap is the odd one out: the columns are the
    // characters two lines fill at least, and a few lines (one in ten) may stand across them; the
    // read names those lines.
    std::vector<ColumnSpan> columns;
    for (std::uint32_t least : {1u, 2u}) {
        columns = occupiedRuns(filled, least);
        std::size_t across = 0;
        PlacedLine placed;
        for (const DataLine& line : lines) {
            placeFields(line.text, columns, placed);
            across += placed.placement != Placement::placed;
        }
        const std::size_t allowed = least == 1 ? 0 : std::max<std::size_t>(1, lines.size() / 10);
        if (columns.size() >= 2 && across <= allowed && across < lines.size())
            break;
        columns.clear();
    }
    if (columns.empty())
        return split;
    split.head = placedTable(*q.head, q.text->head, *q.headTimes, q.dataLine, columns);
    split.tail = placedTable(*q.tail, q.text->tail, *q.tailTimes, 0, columns);
    split.columns = std::move(columns);
    return split;
}

}  // namespace korvane
