// --strict for batch jobs that must stop rather than pass a doubtful file,
// and the warnings that name readings read past, run through the real
// korvane-cli on small made-up files.
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/cli_fixture.h"

namespace korvane::test {
namespace {

// A file whose last line holds one field more than the label row names.
const std::string widening = "Date,Time,T\r\n03/25/2015,14:00:00,1\r\n03/25/2015,14:01:00,2\r\n"
                             "03/25/2015,14:02:00,3\r\n03/25/2015,14:03:00,4,99\r\n";
// A file with a column the first file's table has no column for.
const std::string textColumn = "Date,Time,T,Event\r\n03/25/2015,14:00:00,1,start\r\n03/25/2015,14:01:00,2,7\r\n"
                               "03/25/2015,14:02:00,3,stop\r\n03/25/2015,14:03:00,4,idle\r\n";
const std::string clean = "Date,Time,T\r\n03/25/2015,14:00:00,1\r\n03/25/2015,14:01:00,2\r\n";

class StrictTest : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        for (const auto& [name, content] :
             {std::pair{"widening.csv", widening}, {"text-column.csv", textColumn}, {"clean.csv", clean}})
            std::ofstream(path(name), std::ios::binary) << content;
        std::ofstream(path("out.csv"), std::ios::binary) << "earlier run\r\n";
    }
};

TEST_F(StrictTest, AWarningReadsEveryFileButWritesNothing)
{
    CliRun r = run({"--strict", "-q", "--interval", "none", "-o", "out.csv", "widening.csv", "text-column.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(fileText("out.csv"), "earlier run\r\n");
    // Both files were read to their end, so every warning is seen.
    EXPECT_TRUE(containsInOrder(
        r.err, {"widening.csv: 1 number stood in fields beyond the file's 3 columns, on 1 line (the first is line 5), "
                "and was read past.",
                "text-column.csv: 1 number in column 4 \"Event\" was read past: the table has no column for its label.",
                "ERROR: --strict: the job logged a warning, so nothing was written; 'out.csv' keeps what it held."}))
        << r.err;
}

TEST_F(StrictTest, AJobWithoutWarningsWritesAsAlways)
{
    CliRun r = run({"--strict", "-q", "-o", "out.csv", "clean.csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(fileText("out.csv"), "Date,Time,T\r\n03/25/2015,14:00:00,  1.00\r\n03/25/2015,14:01:00,  2.00\r\n");
}

TEST_F(StrictTest, WithoutStrictTheWarningStillShowsUnderQuiet)
{
    CliRun r = run({"-q", "--interval", "none", "-o", "out.csv", "widening.csv"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("widening.csv: 1 number stood in fields beyond"), std::string::npos) << r.err;
    EXPECT_NE(fileText("out.csv"), "earlier run\r\n");
}

}  // namespace
}  // namespace korvane::test
