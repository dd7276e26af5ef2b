/*
 * Gives the reader tests local times built from calendar parts and paths into the test data
 * folder.
 */
#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/data_row.h"
#include "datetime/date_time_fields.h"
#include "datetime/local_time.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_zone.h"

namespace korvane::testing {

inline TimeValue localTime(int year, int month, int day, int hour, int minute, int second)
{
    // Filled by position, so the arguments must keep the order from year down to second.
    DateTimeFields f{year, month, day, hour, minute, second};
    return makeLocalTime(f).value();
}

inline std::string fixture(std::string_view name)
{
    return std::string(KORVANE_TEST_DATA) + "/" + std::string(name);
}

}  // namespace korvane::testing
