// The window's Save to CSV refuses a file the table was read from.
#include "window_fixture.h"

namespace korvane {
namespace {

using SaveOverInput = WindowTest;

TEST_F(SaveOverInput, SaveToCsvOverAFileReadIsRefusedAndTheFileKept)
{
    const std::string raw = "Date,Time,A\r\n03/25/2015,14:00:10,1.5\r\n03/25/2015,14:01:10,2.5\r\n";
    const std::string input = writeFile("raw.csv", raw);
    prompts.files = {{input}};
    click(mainId::readCsvData);
    waitForRead();
    ASSERT_EQ(table.rowCount(), 2u);

    prompts.files = {{input}};
    click(mainId::saveCsv);
    waitForRead();  // the save runs on the working thread
    const std::vector<std::string> lines = logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "ERROR: The output file '" + input + "' is the input file '" + input +
                                "'; nothing was written, so that the input keeps its data.");
    EXPECT_EQ(selectedRow(), static_cast<int>(lines.size()) - 1);
    EXPECT_EQ(readFile(input), raw);
}

}  // namespace
}  // namespace korvane
