#pragma once

#include <optional>
#include <vector>

#include "core/data_row.h"
#include "core/save_settings.h"
#include "core/time_series_table.h"
#include "datetime/date_time_fields.h"

namespace korvane {

// Where a split save starts its next file, decided day by day as the rows'
// local dates change, and the date each file is named after. The same
// schedule runs while a save writes and, beforehand, over the whole table to
// learn every name the save will give.
class SplitSchedule {
public:
    explicit SplitSchedule(const SaveSettings& settings);

    // What a new local date means for the files.
    struct DayStart {
        bool dateFormed = true;             // false: the split date could not be formed, the save stops
        std::optional<TimeValue> closedOn;  // a file ends before this day, named after this date
    };
    // A row at `rowTime` (local fields `rowFields`) starts a new local date;
    // `firstRow` for the table's first row.
    DayStart startDay(TimeValue rowTime, const DateTimeFields& rowFields, bool firstRow);

    // Whether the file being written holds any day.
    bool hasDays() const noexcept { return dayCount_ >= 1; }
    // The date the last file is named after; nothing for the undated name.
    std::optional<TimeValue> lastFileDate() const;

private:
    std::optional<TimeValue> splitDate(TimeValue rowTime, const DateTimeFields& rowFields);
    bool startsNewFile(TimeValue date, bool firstRow);

    SaveSettings settings_;
    int dayCount_ = 0;
    int month_ = 0;  // year * 12 + month of the current file's split dates
    TimeValue openingTime_ = 0;
    TimeValue runningStart_;
};

// The dates the files of a split save of `table` are named after, in the
// order they are written; the last is nothing when it takes the undated name.
// Stops before a day whose split date cannot be formed, where the save stops.
std::vector<std::optional<TimeValue>> splitFileDates(const TimeSeriesTable& table, const SaveSettings& settings);

}  // namespace korvane
