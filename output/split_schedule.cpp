#include "output/split_schedule.h"

#include "datetime/local_time.h"

namespace korvane {
namespace {

constexpr TimeValue secondsPerDay = 86400;

bool sameDate(const DateTimeFields& a, const DateTimeFields& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace

SplitSchedule::SplitSchedule(const SaveSettings& settings) : settings_(settings), runningStart_(settings.writeStartDate)
{}

SplitSchedule::DayStart SplitSchedule::startDay(TimeValue rowTime, const DateTimeFields& rowFields, bool firstRow)
{
    const std::optional<TimeValue> date = splitDate(rowTime, rowFields);
    if (!date)
        return {.dateFormed = false, .closedOn = std::nullopt};
    DayStart start;
    if (settings_.split != SplitOutput::none && startsNewFile(*date, firstRow)) {
        start.closedOn = openingTime_;
        dayCount_ = 0;
    }
    openingTime_ = rowTime;
    ++dayCount_;
    return start;
}

std::optional<TimeValue> SplitSchedule::lastFileDate() const
{
    if (settings_.writeDateFrom)
        return runningStart_;
    return std::nullopt;
}

// The date a day is filed under: the row's own time, or with writeDateFrom
// the next day after the running start date at the row's time of day.
std::optional<TimeValue> SplitSchedule::splitDate(TimeValue rowTime, const DateTimeFields& rowFields)
{
    if (!settings_.writeDateFrom)
        return rowTime;
    runningStart_ += secondsPerDay;
    DateTimeFields f = localFields(runningStart_);
    f.hour = rowFields.hour;
    f.minute = rowFields.minute;
    f.second = rowFields.second;
    if (f.year < 1970)
        return std::nullopt;
    return makeLocalTime(f);
}

// A file holds some days of data, or one calendar month of split dates.
bool SplitSchedule::startsNewFile(TimeValue date, bool firstRow)
{
    const DateTimeFields f = localFields(date);
    const int month = f.year * 12 + f.month;
    const bool newMonth = !firstRow && month != month_;
    month_ = month;
    if (const int days = info(settings_.split).days; days > 0)
        return dayCount_ >= days;
    return settings_.split == SplitOutput::month && newMonth;
}

std::vector<std::optional<TimeValue>> splitFileDates(const TimeSeriesTable& table, const SaveSettings& settings)
{
    std::vector<std::optional<TimeValue>> dates;
    SplitSchedule schedule(settings);
    std::optional<DateTimeFields> day;
    bool firstRow = true;
    for (const DataRow& row : table) {
        const DateTimeFields fields = localFields(row.time);
        if (day && sameDate(fields, *day))
            continue;
        day = fields;
        const SplitSchedule::DayStart start = schedule.startDay(row.time, fields, firstRow);
        firstRow = false;
        if (!start.dateFormed)
            return dates;
        if (start.closedOn)
            dates.push_back(*start.closedOn);
    }
    if (schedule.hasDays())
        dates.push_back(schedule.lastFileDate());
    return dates;
}

}  // namespace korvane
