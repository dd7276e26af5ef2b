// The stages of reading include only the stages before them (see
// input/CMakeLists.txt): source, then fields and labels, then layout, records
// and alignment. The engine's reading needs nothing of the output side.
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

struct Stage {
    std::string_view folder;
    int rank;
};

// Fields and labels are one rank: neither needs the other.
constexpr std::array<Stage, 6> stages{{
    {"source", 0},
    {"fields", 1},
    {"labels", 1},
    {"layout", 2},
    {"records", 3},
    {"alignment", 4},
}};

int rankOf(std::string_view folder)
{
    for (const Stage& stage : stages)
        if (stage.folder == folder)
            return stage.rank;
    return -1;
}

TEST(InputStages, IncludeOnlyTheStagesBeforeThem)
{
    const fs::path input = fs::path(KORVANE_TESTS_ROOT).parent_path() / "input";
    std::vector<std::string> strays;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(input)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        const fs::path relative = fs::relative(entry.path(), input);
        const std::string folder = relative.has_parent_path() ? relative.begin()->string() : std::string();
        const int rank = rankOf(folder);
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            const std::string_view prefix = "#include \"";
            if (line.rfind(prefix, 0) != 0)
                continue;
            const std::string header = line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size());
            if (header.rfind("output/", 0) == 0 || header.rfind("session/", 0) == 0) {
                strays.push_back(relative.string() + ": " + header);
                continue;
            }
            if (header.rfind("input/", 0) != 0 || rank < 0)
                continue;
            const std::string_view rest = std::string_view(header).substr(6);
            const std::size_t slash = rest.find('/');
            // A file at the top of input/ joins the stages: no stage includes it but its own value types.
            const std::string_view to = slash == std::string_view::npos ? std::string_view() : rest.substr(0, slash);
            const bool valueType = to.empty() && (rest == "read_report.h" || rest == "read_control.h");
            if (std::string_view(folder) == to || valueType)
                continue;
            const int toRank = rankOf(to);
            if (to.empty() || toRank < 0 || toRank >= rank)
                strays.push_back(relative.string() + ": " + header);
        }
    }
    EXPECT_TRUE(strays.empty()) << ::testing::PrintToString(strays);
}

}  // namespace
}  // namespace korvane
