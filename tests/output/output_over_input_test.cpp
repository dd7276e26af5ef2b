#include "output/output_over_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

TEST(OutputOverInput, TheSameFileByAnyNameIsWrittenOver)
{
    test::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string raw = folder.write("raw.csv", "Date,Time,A\r\n");
    folder.write("other.csv", "Date,Time,A\r\n");
    std::filesystem::create_directories(dir / "sub");
    std::filesystem::create_symlink("raw.csv", dir / "link.csv");
    std::filesystem::create_hard_link(raw, dir / "hard.csv");
    const std::string d = dir.string();
    const struct {
        std::string output, input;
        bool writesOver;
    } cases[] = {
        {raw, raw, true},
        {d + "/./sub/../raw.csv", raw, true},
        {d + "/link.csv", raw, true},
        {raw, d + "/link.csv", true},
        {d + "/hard.csv", raw, true},
        {d + "/missing.csv", d + "/sub/../missing.csv", true},  // neither exists: the same path
        {d + "/other.csv", raw, false},
        {d + "/missing.csv", raw, false},
        {raw, d + "/missing.csv", false},
        {"-", "-", false},                               // standard output and standard input
        {"/dev/null", "/dev/null", false},               // written in place, nothing replaced
        {raw + std::string(1, '\0') + "x", raw, false},  // names no file
    };
    for (const auto& c : cases)
        EXPECT_EQ(writesOver(c.output, c.input), c.writesOver) << c.output << " over " << c.input;

    const std::vector<std::string> inputs{d + "/other.csv", d + "/link.csv"};
    EXPECT_EQ(inputWrittenOver(raw, inputs), d + "/link.csv");
    EXPECT_EQ(inputWrittenOver(d + "/new.csv", inputs), std::nullopt);
    EXPECT_EQ(outputIsInputLine("a.csv", "b.csv"),
              "ERROR: The output file 'a.csv' is the input file 'b.csv'; nothing was written, so that the input "
              "keeps its data.");
}

}  // namespace
}  // namespace korvane
