#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/data_row.h"
#include "core/message_log.h"
#include "core/processing_settings.h"
#include "core/reading_host.h"
#include "core/time_series_table.h"
#include "datetime/date_time_format.h"

namespace korvane {

// What the data lines of one file are read with, fixed when the file is opened.
struct RecordSetup {
    std::vector<int> columnMap;  // per value field: the table column, or -1 to read past
    char fieldDelimiter = ',';
    int interval = interval1Min;
    bool averaging = true;       // "Average Data": store the mean of a run of lines
    TimeValue bracketStart = 0;  // only the local time of day is used
    TimeValue bracketEnd = 0;
};

// The second stage of a read: takes the data lines of one file one by one,
// reads their date, time and values and merges them into the table.
class CsvRecordReader {
public:
    enum class Outcome {
        Stored,  // the line's row went into the table (or it was counted and skipped with a message)
        Passed,  // the line was passed over without counting
        Failed,  // the read must end: the date format does not fit the file
    };

    CsvRecordReader(TimeSeriesTable& table, SettingsProvider& settings, ReadingHost& host, MessageLog& log,
                    RecordSetup setup);

    // Handles one piece of the file as read by LineReader.
    Outcome handleLine(std::string_view line);

    std::uint32_t lines() const noexcept { return lines_; }
    std::uint32_t blanks() const noexcept { return blanks_; }
    TimeValue firstTime() const noexcept { return firstTime_; }
    TimeValue lastTime() const noexcept { return lastTime_; }

private:
    std::optional<std::size_t> readDateTime(std::string_view line, DateTimeFields& fields);
    Outcome handleTime(std::string_view line, DateTimeFields& fields, std::size_t valuesAt);
    std::optional<bool> insideBracket(const DateTimeFields& fields, TimeValue time);
    void noteDay(TimeValue t);
    DataRow* storedRow(TimeValue time);
    void readValues(std::string_view line, std::size_t p, DataRow& row);
    inline void store(DataRow& row, int column, double value);
    void resetWorkRow();
    Outcome skipLine(std::string_view line);
    Outcome formatNotCorrect();

    TimeSeriesTable& table_;
    SettingsProvider& settings_;
    ReadingHost& host_;
    MessageLog& log_;
    RecordSetup setup_;

    DataRow workRow_;
    std::vector<std::size_t> touched_;  // columns of workRow_ set by the current line
    std::size_t cursor_ = 0;            // index of the row that the line before went into

    // Running sum of one table column over the current run of lines with one snapped time.
    struct RunSum {
        double total = 0.0;
        double count = 0.0;     // whole numbers, exact far beyond any run length
        std::uint64_t run = 0;  // the run that the sum belongs to
    };
    std::vector<RunSum> runSums_;
    std::uint64_t run_ = 0;
    TimeValue runTime_ = 0;
    bool runOpen_ = false;

    // The evaluation window of the last date looked at.
    DateTimeFields bracketOpenClock_;
    DateTimeFields bracketCloseClock_;
    DateTimeFields bracketDate_;
    TimeValue bracketOpen_ = 0;
    TimeValue bracketClose_ = 0;
    bool bracketKnown_ = false;

    TimeValue previousTime_ = 0;
    int previousDay_ = 0;
    TimeValue dayKnownFrom_ = 1;  // the minute [from, until) whose local day is previousDay_
    TimeValue dayKnownUntil_ = 0;
    bool previousSet_ = false;
    TimeValue firstTime_ = 0;
    TimeValue lastTime_ = 0;
    bool firstSet_ = false;
    std::uint32_t lines_ = 0;
    std::uint32_t blanks_ = 0;
};

}  // namespace korvane
