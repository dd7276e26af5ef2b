#pragma once

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/data_row.h"
#include "datetime/date_time_format.h"
#include "datetime/local_time.h"

namespace korvane::testing {

// Sets the process time zone for the rest of the test program.
inline void useTimeZone(const char* zone)
{
    setenv("TZ", zone, 1);
    tzset();
    localTimeZoneChanged();
}

// A file in a fresh temporary folder, removed with the folder.
class TempFiles {
public:
    TempFiles()
    {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("korvane_input_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                   std::to_string(std::rand()));
        std::filesystem::create_directories(folder_);
    }
    ~TempFiles()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TempFiles(const TempFiles&) = delete;
    TempFiles& operator=(const TempFiles&) = delete;

    // Writes `bytes` exactly as given (no line-end translation).
    std::string write(std::string_view name, std::string_view bytes) const
    {
        auto path = folder_ / std::string(name);
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    std::string path(std::string_view name) const { return (folder_ / std::string(name)).string(); }

private:
    std::filesystem::path folder_;
};

inline TimeValue localTime(int year, int month, int day, int hour, int minute, int second)
{
    DateTimeFields f{year, month, day, hour, minute, second};
    return makeLocalTime(f).value();
}

inline std::string fixture(std::string_view name)
{
    return std::string(KORVANE_TEST_DATA) + "/" + std::string(name);
}

} // namespace korvane::testing
