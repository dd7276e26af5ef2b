#pragma once

#include <optional>

#include "core/date_format.h"
#include "core/interval.h"
#include "core/reduction.h"
#include "core/time_of_day.h"

namespace korvane {

// Everything a read of one data file is read with, taken when the file's read
// starts: a change of the options during a read applies from the next file.
struct ReadSettings {
    // The date format tried first; nothing when no format is selected, so
    // that every format is searched.
    std::optional<DateFormat> dateFormat = defaultDateFormat;
    Interval interval = defaultInterval;
    Reduction reduction = defaultReduction;
    // The daily evaluation window: with it enabled, readings outside
    // [bracketStart, bracketEnd] of their own day are read past.
    bool bracketEnabled = false;
    TimeOfDay bracketStart{7, 0, 0};
    TimeOfDay bracketEnd{18, 0, 0};
    // Threads the file's lines are parsed on; 0 for every core. The table
    // and the log are the same for any number.
    unsigned threads = 0;
};

}  // namespace korvane
