#include "ops/fill_blanks.h"

#include "core/duration_text.h"

namespace korvane {
namespace {

using RowIterator = TimeSeriesTable::iterator;

bool holdsBlank(const DataRow& row, std::size_t col)
{
    return col < row.size() && !row.present(col);
}

// Writes `value` into every absent entry of column `col` in [from, to);
// returns how many.
std::size_t fillRun(RowIterator from, RowIterator to, std::size_t col, double value)
{
    std::size_t filled = 0;
    for (RowIterator it = from; it != to; ++it) {
        // A run can span rows too short for the column, so each row is tested again here.
        if (holdsBlank(*it, col)) {
            it->set(col, value);
            ++filled;
        }
    }
    return filled;
}

// One pass over the column; a run of blanks after a reading is remembered by
// its first row and filled (or left) once the next reading shows how long
// the gap was.
void fillColumn(TimeSeriesTable& table, std::size_t col, std::optional<std::int64_t> maxGap, FillBlanksResult& result)
{
    bool seenReading = false;
    double lastValue = 0;
    TimeValue lastTime = 0;
    bool runOpen = false;
    RowIterator runStart;

    auto closeRun = [&](RowIterator runEnd, TimeValue gapEnd) {
        // With a limit of 3600, readings at 0 and 7200 leave the run between them empty and count
        // one gap, however many blanks it holds; a gap of exactly 3600 is filled.
        if (!maxGap || gapEnd - lastTime <= *maxGap)
            result.filled += fillRun(runStart, runEnd, col, lastValue);
        else
            ++result.gapsLeft;
        runOpen = false;
    };

    for (RowIterator it = table.begin(); it != table.end(); ++it) {
        const DataRow& row = *it;
        if (col >= row.size())
            continue;
        if (row.present(col)) {
            // The run must be closed before lastValue and lastTime take the new reading, since
            // closeRun still needs the old ones.
            if (runOpen)
                closeRun(it, row.time);
            seenReading = true;
            lastValue = row.value(col);
            lastTime = row.time;
        } else if (seenReading && !runOpen) {
            runStart = it;
            runOpen = true;
        }
    }
    // An open run implies at least one row, so lastRow() has a row to return.
    if (runOpen)
        closeRun(table.end(), table.lastRow().time);
}

}  // namespace

FillBlanksResult fillBlanks(TimeSeriesTable& table, std::optional<std::chrono::seconds> maxGap)
{
    FillBlanksResult result;
    if (table.empty())
        return result;
    const std::optional<std::int64_t> limit = maxGap ? std::optional<std::int64_t>(maxGap->count()) : std::nullopt;
    for (std::size_t col = 0; col < table.labels.size(); ++col)
        fillColumn(table, col, limit, result);
    return result;
}

std::string fillBlanksSummary(const FillBlanksResult& result, std::optional<std::chrono::seconds> maxGap)
{
    std::string line = " -> Filling empty data: " + std::to_string(result.filled) + " replacements";
    if (maxGap)
        line += ", " + std::to_string(result.gapsLeft) + (result.gapsLeft == 1 ? " gap" : " gaps") + " longer than " +
                durationShortText(*maxGap) + " left empty";
    return line;
}

bool fillBlanks(TimeSeriesTable& table, MessageLog& log, std::optional<std::chrono::seconds> maxGap)
{
    if (table.labels.empty() || table.empty())
        return false;
    // Two arguments select the overload above, so this does not call itself.
    log.append(Severity::info, fillBlanksSummary(fillBlanks(table, maxGap), maxGap));
    return true;
}

}  // namespace korvane
