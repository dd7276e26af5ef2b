/*
 * Builds the English date text from the local calendar fields of a time; the weekday is computed
 * from the date and both names come from fixed tables, so no locale is consulted.
 */
#include "input/alignment/day_text.h"

#include <array>
#include <string_view>

#include "datetime/local_time.h"

namespace korvane {

namespace {

constexpr std::array<std::string_view, 7> weekdayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> monthNames{"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};

// Day of the week (0 = Sunday) of a proleptic Gregorian date.
int weekday(int year, int month, int day)
{
    static constexpr int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as months of the year before, which puts a leap day at the end of
    // the counted year. For March 25, 2015: 2015 + 503 - 20 + 5 + 2 + 25 = 2530, and 2530 % 7 = 3,
    // Wednesday.
    if (month < 3)
        --year;
    long y = year;
    long w = (y + y / 4 - y / 100 + y / 400 + offsets[(month - 1) % 12] + day) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

}  // namespace

std::string longDateText(TimeValue time)
{
    DateTimeFields f = localFields(time);
    // A month outside 1 to 12 becomes January, which keeps the name lookup inside its table.
    int month = f.month >= 1 && f.month <= 12 ? f.month : 1;
    std::string text;
    text += weekdayNames[static_cast<std::size_t>(weekday(f.year, month, f.day))];
    text += ", ";
    text += monthNames[static_cast<std::size_t>(month - 1)];
    text += ' ';
    if (f.day >= 0 && f.day < 10)
        text += '0';
    text += std::to_string(f.day);
    text += ", ";
    std::string year = std::to_string(f.year);
    if (f.year >= 0 && year.size() < 4)
        text.append(4 - year.size(), '0');
    text += year;
    return text;
}

}  // namespace korvane
