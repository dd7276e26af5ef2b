#pragma once

#include <optional>
#include <string>

#include "core/data_row.h"
#include "core/date_format.h"
#include "core/split_output.h"

namespace korvane {

// Everything a CSV save is written with, taken when the save starts.
struct SaveSettings {
    DateFormat dateFormat = defaultDateFormat;
    SplitOutput split = SplitOutput::none;
    // The field delimiter: one character (UTF-8, so possibly several bytes),
    // or empty for none.
    std::string delimiter = ",";
    // Date and time as two fields, separated by the delimiter.
    bool timeDelimiter = true;
    // Split files are dated from the day after writeStartDate on.
    bool writeDateFrom = false;
    TimeValue writeStartDate = 0;
    // Decimals of every value written.
    int decimals = 2;
    // What an absent value is written as; nothing writes -999 with the
    // decimals of every value.
    std::optional<std::string> missing;
    // Threads the lines are formatted on; 0 for every core. The bytes
    // written are the same for any number.
    unsigned threads = 0;
};

}  // namespace korvane
