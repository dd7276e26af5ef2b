#include "input/layout/fixed_column_search.h"

#include <algorithm>
#include <deque>
#include <string>

#include "input/layout/row_traits.h"

namespace korvane {

namespace {

// Lines wider than this many characters are not looked at by position.
constexpr std::uint32_t widestLine = 16384;

struct DataLine {
    const FieldTable* table;
    std::size_t index;
    std::string_view text;
};

// The data lines: from the first on, those whose time was read, and the others of numbers (whose
// time may not have been read for a blank cell before it); rows of words are no data.
std::vector<DataLine> dataLines(const FixedColumnQuery& q)
{
    std::vector<DataLine> lines;
    auto data = [](const FieldTable& table, std::size_t i, const std::vector<std::optional<std::int64_t>>& times) {
        return (i < times.size() && times[i]) || (table.fieldCount(i) >= 2 && !isLabelLike(table.fields(i)));
    };
    for (std::size_t i = q.dataLine; i < q.head->lineCount(); ++i)
        if (data(*q.head, i, *q.headTimes))
            lines.push_back({q.head, i, q.text->head[i]});
    for (std::size_t i = 0; i < q.tail->lineCount(); ++i)
        if (data(*q.tail, i, *q.tailTimes))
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

// The characters the rows right above the data stand on (labels, units).
std::vector<ColumnSpan> headerSpans(const FixedColumnQuery& q)
{
    std::vector<ColumnSpan> spans;
    std::size_t rows = 0;
    for (std::size_t i = std::min(q.dataLine, q.head->lineCount()); i-- > q.firstLine && rows < 3;) {
        if (q.head->fieldCount(i) == 0)
            continue;
        ++rows;
        for (const ColumnSpan& span : characterSpans(q.text->head[i], q.head->fields(i)))
            spans.push_back(span);
    }
    return spans;
}

// Drops the runs that one line alone fills and no header row stands over.
std::vector<ColumnSpan> withoutLoneRuns(std::vector<ColumnSpan> runs, const std::vector<std::uint32_t>& filled,
                                        const std::vector<ColumnSpan>& header)
{
    std::erase_if(runs, [&](const ColumnSpan& run) {
        const std::uint32_t most = *std::max_element(filled.begin() + run.from, filled.begin() + run.to);
        const bool labelled = std::any_of(header.begin(), header.end(), [&](const ColumnSpan& span) {
            return span.from < run.to && run.from < span.to;
        });
        return most < 2 && !labelled;
    });
    return runs;
}

// The words of a header row placed over the columns (each under the column it overlaps most, or
// the nearest), those under one column joined with a space.
void wordsByColumn(std::string_view line, std::span<const ColumnSpan> columns, std::deque<std::string>& words,
                   std::vector<std::string_view>& out)
{
    out.clear();
    for (std::string& word : wordsUnderColumns(line, columns))
        out.push_back(words.emplace_back(std::move(word)));
}

// The header rows right above the data: the non-blank lines between the data and the blank line
// (or the fourth row) above them.
std::size_t headerStart(const FieldTable& table, std::size_t dataLine, std::size_t firstLine)
{
    std::size_t start = std::min(dataLine, table.lineCount());
    std::size_t rows = 0;
    while (start > firstLine && rows < 4 && table.fieldCount(start - 1) > 0) {
        --start;
        ++rows;
    }
    return start;
}

// The table's lines from `firstLine` on, each that does not line up one to one with the columns
// split by where its fields stand: a data line (one with a time) with an empty field for each
// blank column, a header row right above the data with its words over the columns. Lines that
// stand across the columns keep their fields.
FieldTable placedTable(const FieldTable& table, const std::vector<std::string_view>& text,
                       const std::vector<std::optional<std::int64_t>>& times, std::size_t firstLine,
                       std::size_t headerFrom, std::size_t dataLine, std::span<const ColumnSpan> columns,
                       std::deque<std::string>& words)
{
    FieldTable placedLines;
    PlacedLine placed;
    std::vector<std::string_view> fields;
    for (std::size_t i = 0; i < table.lineCount(); ++i) {
        const std::size_t count = table.fieldCount(i);
        if (i >= firstLine && count > 0) {
            placeFields(text[i], columns, placed);
            const bool data = i < times.size() && times[i];
            if (placed.placement == Placement::placed && !placed.linedUp) {
                fields.clear();
                for (const PlacedField& field : placed.columns)
                    fields.push_back(field.text);
                for (const PlacedField& field : placed.beyond)
                    fields.push_back(field.text);
                placedLines.addLine(fields);
                continue;
            }
            const bool header = !data && i >= headerFrom && i < dataLine;
            if (header && ((count != columns.size() && placed.placement != Placement::placed) ||
                           holdsLabelOfWords(text[i], columns))) {
                wordsByColumn(text[i], columns, words, fields);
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
    const std::vector<ColumnSpan> header = headerSpans(q);
    for (std::uint32_t least : {1u, 2u}) {
        columns = occupiedRuns(filled, least);
        if (least == 1 && lines.size() >= 4)
            columns = withoutLoneRuns(std::move(columns), filled, header);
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
    const std::size_t headerFrom = headerStart(*q.head, q.dataLine, q.firstLine);
    split.head =
        placedTable(*q.head, q.text->head, *q.headTimes, q.firstLine, headerFrom, q.dataLine, columns, split.words);
    split.tail = placedTable(*q.tail, q.text->tail, *q.tailTimes, 0, 0, 0, columns, split.words);
    split.columns = std::move(columns);
    return split;
}

}  // namespace korvane
