#include "input/layout/other_timestamps.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <set>

#include "core/option_ref.h"
#include "datetime/civil_calendar.h"
#include "input/layout/time_steps.h"

namespace korvane {

namespace {

std::optional<std::int64_t> readAt(const TimePattern& pattern, std::span<const std::string_view> fields,
                                   const std::vector<int>& columns)
{
    std::vector<std::string_view> parts(columns.size());
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const auto column = static_cast<std::size_t>(columns[k]);
        if (column >= fields.size())
            return std::nullopt;
        parts[k] = fields[column];
    }
    const std::optional<PatternTime> time = pattern.read(parts);
    if (!time)
        return std::nullopt;
    const DateTimeFields& f = time->fields;
    const std::int64_t wall = wallClockSeconds(f.year, f.month, f.day, f.hour, f.minute, f.second);
    return time->hasZone ? wall - time->zoneOffset : wall;
}

bool isBlank(std::string_view field) noexcept
{
    return field.find_first_not_of(" \t\"") == std::string_view::npos;
}

// Whether `columns` hold a timestamp of readings: it reads
// on four in five of the lines where its first field holds anything (two at
// least), takes more than one time, and steps forward more than back.
bool holdsTimestamp(const DataLines& data, const TimePattern& pattern, const std::vector<int>& columns)
{
    std::size_t filled = 0;
    std::vector<std::int64_t> times;
    std::size_t tailStart = 0;
    auto visit = [&](std::span<const std::string_view> fields) {
        const auto first = static_cast<std::size_t>(columns.front());
        if (first >= fields.size() || isBlank(fields[first]))
            return;
        ++filled;
        if (const std::optional<std::int64_t> time = readAt(pattern, fields, columns))
            times.push_back(*time);
    };
    for (std::size_t i = data.dataLine; i < data.head->lineCount(); ++i)
        if ((*data.headTimes)[i])
            visit(data.head->fields(i));
    tailStart = times.size();
    for (std::size_t i = 0; i < data.tail->lineCount(); ++i)
        if ((*data.tailTimes)[i])
            visit(data.tail->fields(i));
    if (times.size() < 2 || times.size() * 5 < filled * 4)
        return false;
    if (std::set<std::int64_t>(times.begin(), times.end()).size() < 2)
        return false;
    const std::array<std::size_t, 2> blocks{0, tailStart};
    const StepSummary steps = summarizeSteps(times, blocks);
    return steps.reversals * 2 < steps.steps;
}

}  // namespace

std::vector<OtherTimestamp> findOtherTimestamps(const DataLines& data, const TimePattern& pattern,
                                                std::span<const ColumnFinding> roles)
{
    std::vector<OtherTimestamp> found;
    if (pattern.readsElapsed() || pattern.readsEpoch())
        return found;
    const std::vector<int>& read = *data.timeColumns;
    const int columnCount = static_cast<int>(roles.size());
    const int first = *std::min_element(read.begin(), read.end());
    const int last = *std::max_element(read.begin(), read.end());
    // Every timestamp of the line, in the order they stand, the read one among them.
    std::vector<std::vector<int>> stamps;
    for (int shift = -first; last + shift < columnCount; ++shift) {
        if (shift == 0) {
            stamps.push_back(read);
            continue;
        }
        std::vector<int> columns;
        bool free = true;
        for (int column : read) {
            const int moved = column + shift;
            free = free && roles[static_cast<std::size_t>(moved)].role != ColumnRole::time;
            columns.push_back(moved);
        }
        // Not across a timestamp already found, nor across the read one.
        const int low = std::min(first, last) + shift;
        if (!stamps.empty() && low <= *std::max_element(stamps.back().begin(), stamps.back().end()))
            continue;
        if (shift < 0 && last + shift >= first)
            continue;
        if (free && holdsTimestamp(data, pattern, columns))
            stamps.push_back(std::move(columns));
    }
    if (stamps.size() < 2)
        return found;

    // The channels after each timestamp, up to the next one.
    std::vector<std::vector<int>> timed(stamps.size());
    std::size_t readIndex = 0;
    for (std::size_t s = 0; s < stamps.size(); ++s) {
        if (stamps[s] == read)
            readIndex = s;
        const int from = *std::max_element(stamps[s].begin(), stamps[s].end()) + 1;
        const int to =
            s + 1 < stamps.size() ? *std::min_element(stamps[s + 1].begin(), stamps[s + 1].end()) : columnCount;
        for (int column = from; column < to; ++column)
            if (roles[static_cast<std::size_t>(column)].role == ColumnRole::channel)
                timed[s].push_back(column);
    }
    // Channels before the first timestamp go with it.
    const int firstStamp = *std::min_element(stamps.front().begin(), stamps.front().end());
    std::vector<int> before;
    for (int column = 0; column < firstStamp; ++column)
        if (roles[static_cast<std::size_t>(column)].role == ColumnRole::channel)
            before.push_back(column);
    timed.front().insert(timed.front().begin(), before.begin(), before.end());

    // Neighbours without a channel between them time the same readings: the
    // read timestamp's neighbours join it, any other's the one after it.
    for (std::size_t s = 0; s < stamps.size(); ++s) {
        if (s == readIndex)
            continue;
        const bool besideRead =
            (s + 1 == readIndex && timed[s].empty()) || (s == readIndex + 1 && timed[readIndex].empty());
        if (besideRead || timed[s].empty())
            continue;
        found.push_back({stamps[s], timed[s]});
    }
    return found;
}

LogLine otherTimestampWarning(const OtherTimestamp& other, std::span<const std::string> labels,
                              const std::vector<int>& timeColumns)
{
    auto columnsWord = [](std::size_t count) { return count == 1 ? "column " : "columns "; };
    std::string text = columnsWord(other.columns.size());
    text += columnNumbers(other.columns);
    text += " hold a second timestamp, and the readings of ";
    text += columnsWord(other.channels.size());
    bool first = true;
    for (int column : other.channels) {
        if (!first)
            text += ", ";
        first = false;
        text += std::to_string(column + 1);
        const auto c = static_cast<std::size_t>(column);
        if (c < labels.size() && !labels[c].empty())
            text.append(" \"").append(labels[c]).append("\"");
    }
    text += " beside it were taken at its times, not at those of ";
    text += columnsWord(timeColumns.size());
    text += columnNumbers(timeColumns);
    text += ": they are read past; to read them, name ";
    text += optionRef("time-columns", columnNumbers(other.columns));
    return {Severity::warning, std::move(text)};
}

}  // namespace korvane
