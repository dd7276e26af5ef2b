// The front ends reach the engine only through the session: their sources
// include session/ and the engine's value types (settings, a layout and its
// fields, a report, a table, a time), never its working parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {
namespace {

namespace fs = std::filesystem;

// The engine's headers a front end may include besides session/.
constexpr std::array<std::string_view, 31> valueHeaders{
    "core/conversion.h",
    "core/data_row.h",
    "core/date_format.h",
    "core/duration_text.h",
    "core/interval.h",
    "core/limits.h",
    "core/log_line.h",
    "core/message_log.h",
    "core/option_ref.h",
    "core/question.h",
    "core/quoted_name.h",
    "core/read_settings.h",
    "core/reduction.h",
    "core/save_settings.h",
    "core/split_output.h",
    "core/text.h",
    "core/text_fit.h",
    "core/time_of_day.h",
    "core/time_series_table.h",
    "core/value_format.h",
    "datetime/clock_correction.h",
    "datetime/date_time_fields.h",
    "datetime/format_date_time.h",
    "datetime/local_time.h",
    "datetime/time_pattern.h",
    "datetime/time_start.h",
    "input/layout/file_layout.h",
    "input/layout/layout_field.h",
    "input/read_control.h",
    "input/read_plan.h",
    "input/read_report.h",
};

constexpr std::array<std::string_view, 6> engineFolders{"core/", "datetime/", "input/", "output/", "ops/", "db/"};

TEST(FrontEnds, IncludeOnlyTheSessionAndValueTypesOfTheEngine)
{
    const fs::path root = fs::path(KORVANE_TESTS_ROOT).parent_path();
    std::vector<std::string> strays;
    for (const char* frontEnd : {"cli", "ui"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / frontEnd)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                const std::string_view prefix = "#include \"";
                if (line.rfind(prefix, 0) != 0)
                    continue;
                const std::string header = line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size());
                const bool engine = std::any_of(engineFolders.begin(), engineFolders.end(),
                                                [&](std::string_view folder) { return header.rfind(folder, 0) == 0; });
                if (engine && std::find(valueHeaders.begin(), valueHeaders.end(), header) == valueHeaders.end())
                    strays.push_back(fs::relative(entry.path(), root).string() + ": " + header);
            }
        }
    }
    EXPECT_TRUE(strays.empty()) << ::testing::PrintToString(strays);
}

}  // namespace
}  // namespace korvane
