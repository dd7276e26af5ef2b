#include "ops/gap_report.h"

#include <algorithm>
#include <charconv>

#include "core/duration_text.h"
#include "datetime/local_time.h"

namespace korvane {

namespace {

// Row times of the present readings of column `col`, in time order.
void collectReadingTimes(const TimeSeriesTable& table, std::size_t col, std::vector<TimeValue>& times)
{
    times.clear();
    for (const DataRow& row : table) {
        if (col < row.size() && row.present(col))
            times.push_back(row.time);
    }
}

// Needs at least two times: without a step, steps.size() - 1 would wrap around and no middle would
// exist. Steps of 60, 60, 300 and 600 give index 1, hence 60. The steps are left reordered.
std::int64_t lowerMedianStep(const std::vector<TimeValue>& times, std::vector<std::int64_t>& steps)
{
    steps.clear();
    for (std::size_t i = 1; i < times.size(); ++i)
        steps.push_back(times[i] - times[i - 1]);
    const auto middle = steps.begin() + static_cast<std::ptrdiff_t>((steps.size() - 1) / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    return *middle;
}

// Longer first; of equal length, the earlier.
bool listedBefore(const Gap& a, const Gap& b)
{
    return a.length() != b.length() ? a.length() > b.length() : a.start < b.start;
}

// `interval` is the row spacing in seconds, or 0 for none.
ColumnGaps gapsOfColumn(std::size_t col, const std::vector<TimeValue>& times, std::int64_t interval,
                        std::vector<std::int64_t>& steps)
{
    ColumnGaps result;
    result.column = col;
    result.readings = times.size();
    if (times.size() < 2)
        return result;
    // With rows 60 seconds apart the threshold is 120: one missing row makes a step of 120, which
    // is no gap, and two make 180, which is.
    const std::int64_t threshold = 2 * (interval != 0 ? interval : lowerMedianStep(times, steps));
    result.threshold = std::chrono::seconds(threshold);
    // A heap whose top is the gap that would be dropped first.
    std::vector<Gap>& kept = result.longest;
    for (std::size_t i = 1; i < times.size(); ++i) {
        const Gap gap{times[i - 1], times[i]};
        if (gap.end - gap.start <= threshold)
            continue;
        ++result.found;
        if (kept.size() < maxListedGaps) {
            kept.push_back(gap);
            std::push_heap(kept.begin(), kept.end(), listedBefore);
        } else if (listedBefore(gap, kept.front())) {
            // pop_heap moves the gap to drop to the back, where it is overwritten, and push_heap
            // then restores the heap. Times come in order, so a later gap of equal length does not
            // displace an earlier one.
            std::pop_heap(kept.begin(), kept.end(), listedBefore);
            kept.back() = gap;
            std::push_heap(kept.begin(), kept.end(), listedBefore);
        }
    }
    // This ends the heap order, so no gap may be pushed after it.
    std::sort(kept.begin(), kept.end(), [](const Gap& a, const Gap& b) { return a.start < b.start; });
    return result;
}

// The sign does not count towards the width, so -5 with width 4 becomes "-0005"; a longer number
// is written whole.
void appendNumber(std::string& out, std::int64_t value, int width)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value < 0 ? -value : value).ptr;
    if (value < 0)
        out += '-';
    for (auto length = end - digits; length < width; ++length)
        out += '0';
    out.append(digits, end);
}

// "YYYY-MM-DD hh:mm:ss" in local time.
std::string localTimeText(TimeValue time)
{
    const DateTimeFields f = localFields(time);
    std::string text;
    appendNumber(text, f.year, 4);
    text += '-';
    appendNumber(text, f.month, 2);
    text += '-';
    appendNumber(text, f.day, 2);
    text += ' ';
    appendNumber(text, f.hour, 2);
    text += ':';
    appendNumber(text, f.minute, 2);
    text += ':';
    appendNumber(text, f.second, 2);
    return text;
}

}  // namespace

std::vector<ColumnGaps> findGaps(const TimeSeriesTable& table, std::optional<std::chrono::seconds> interval)
{
    // Zero marks a missing interval and makes gapsOfColumn fall back on the median step.
    const std::int64_t spacing = interval && interval->count() > 0 ? interval->count() : 0;
    std::vector<ColumnGaps> columns;
    columns.reserve(table.labels.size());
    // Both buffers are shared by the columns to save allocations; the functions that fill them
    // clear them first.
    std::vector<TimeValue> times;
    std::vector<std::int64_t> steps;
    for (std::size_t col = 0; col < table.labels.size(); ++col) {
        collectReadingTimes(table, col, times);
        columns.push_back(gapsOfColumn(col, times, spacing, steps));
    }
    return columns;
}

std::string gapHeadingLine(std::string_view label, const ColumnGaps& gaps)
{
    std::string line = " -> Gaps in '" + std::string(label) + "'";
    // No threshold means fewer than two readings, so anything but zero is exactly one.
    if (!gaps.threshold)
        return line + (gaps.readings == 0 ? ": no readings" : ": one reading");
    line += " longer than " + durationClockText(*gaps.threshold) + ": ";
    if (gaps.found == 0)
        return line + "none";
    line += std::to_string(gaps.found);
    if (gaps.found > gaps.longest.size())
        line += ", the " + std::to_string(gaps.longest.size()) + " longest";
    return line + ":";
}

std::string gapLine(const Gap& gap)
{
    return "    " + localTimeText(gap.start) + " to " + localTimeText(gap.end) + " (" +
           durationClockText(gap.length()) + ")";
}

}  // namespace korvane
