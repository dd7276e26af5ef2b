// The options for loggers' exports, run through the real korvane-cli on small
// made-up files: per-file layouts and clocks, the table's channels, and how
// the output writes dates, values and absent values.
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/cli_fixture.h"

namespace korvane::test {
namespace {

// Ends each line, the last one too, with CR LF, as the expected tables below have it; the files
// are therefore written in binary and the output is compared byte for byte.
std::string crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// A day-first export with a decimal comma, a plain file and a file whose
// dates read either way (1 February or 2 January).
const std::string roof = crlf({"Date;Time;T", "25.03.2015;14:00:10;1,5", "25.03.2015;14:01:10;2,5"});
const std::string cellar = crlf({"Date,Time,C", "03/25/2015,14:00:20,10", "03/25/2015,14:03:20,13"});
const std::string ambiguous = crlf({"Date,Time,H", "01/02/2015,10:00:00,1", "01/02/2015,10:01:00,2"});
// Counts whose commas may be decimal commas or group thousands.
const std::string count1 = crlf({"Date;Time;N", "25.03.2015;14:00:10;1,250", "25.03.2015;14:01:10;1,302"});
// Seconds since a start that the file does not give.
const std::string run1 = crlf({"Time (s),P", "0,1", "30,2", "60,3", "90,4"});

// The layout text ends its lines as a text file of this system does.
const std::string roofLayout =
    "# roof-1.csv\n"
    "# Korvane file layout: one key = value per line; --help explains the time pattern\n"
    "kind = detected\nencoding = utf-8\nlabel-line = 1\nunits-line = none\ndata-line = 2\ndelimiter = ;\n"
    "decimal = ,\ntrailing-delimiter = no\ntime-columns = 1,2\ntime-pattern = DD.MM.YYYY|hh:mm:ss\n"
    "zone = wall-clock\ncolumn.1 = time \"Date\"\ncolumn.2 = time \"Time\"\ncolumn.3 = channel \"T\"\n"
    "# sample lines: 0 preamble, 1 label row, 0 units rows, 0 other header rows, 2 data, 0 read past\n"
    "# sample fields of data lines: 6 = 4 time, 2 readings, 0 absent, 0 blank, 0 text, 0 numbers read past\n\n";
// Applied to `ambiguous`, this layout makes 01/02/2015 the first of February, which the output
// writes as 02/01/2015; without it the same text comes out unchanged as 01/02/2015.
const std::string dayFirstLayout = crlf(
    {"kind = detected", "encoding = utf-8", "label-line = 1", "units-line = none", "data-line = 2", "delimiter = ,",
     "decimal = .", "trailing-delimiter = no", "time-columns = 1,2", "time-pattern = DD/MM/YYYY|hh:mm:ss",
     "zone = wall-clock", "column.1 = time \"Date\"", "column.2 = time \"Time\"", "column.3 = channel \"H\""});

// One run and what it must give: exit status 0, exactly `output` on standard output, and `logLine`
// somewhere in standard error unless it is empty.
struct OptionCase {
    std::string what;
    std::vector<std::string> args;
    std::string output;  // standard output, the whole of it
    std::string logLine = "";
};

TEST_F(CliTest, ExportOptionsShapeTheTable)
{
    const std::vector<std::pair<std::string, std::string>> files{
        {"roof-1.csv", roof}, {"cellar.csv", cellar}, {"odd-1.csv", ambiguous}, {"day-first.layout", dayFirstLayout},
        {"run-1.csv", run1},  {"count-1.csv", count1}};
    for (const auto& [name, content] : files)
        std::ofstream(path(name), std::ios::binary) << content;

    const OptionCase cases[] = {
        {"--detect prints the layout and reads nothing", {"--detect", "roof-1.csv"}, roofLayout},
        {"--layout GLOB=FILE applies to the matching files only",
         {"--all-labels", "--layout", "odd-*.csv=day-first.layout", "-o", "-", "odd-1.csv", "cellar.csv"},
         crlf({"Date,Time,H,C", "02/01/2015,10:00:00,  1.00,-999.00", "02/01/2015,10:01:00,  2.00,-999.00",
               "03/25/2015,14:00:00, -999.00,10.00", "03/25/2015,14:03:00, -999.00,13.00"})},
        {"without the layout the same file reads month first",
         {"-o", "-", "odd-1.csv"},
         crlf({"Date,Time,H", "01/02/2015,10:00:00,  1.00", "01/02/2015,10:01:00,  2.00"})},
        {"--clock GLOB=SHIFT moves the matching files' times only",
         {"--all-labels", "--interval", "none", "--clock", "roof-*.csv=+00:02:00", "-o", "-", "roof-1.csv",
          "cellar.csv"},
         crlf({"Date,Time,T,C", "03/25/2015,14:00:20, -999.00,10.00", "03/25/2015,14:02:10,  1.50,-999.00",
               "03/25/2015,14:03:10,  2.50,-999.00", "03/25/2015,14:03:20, -999.00,13.00"}),
         "Clock correction for this file: "},
        {"--time-start GLOB=START reads the matching files' relative times from it",
         {"--all-labels", "--interval", "none", "--time-start", "run-*.csv=2015-03-25 14:00:05", "-o", "-", "run-1.csv",
          "cellar.csv"},
         crlf({"Date,Time,P,C", "03/25/2015,14:00:05,  1.00,-999.00", "03/25/2015,14:00:20, -999.00,10.00",
               "03/25/2015,14:00:35,  2.00,-999.00", "03/25/2015,14:01:05,  3.00,-999.00",
               "03/25/2015,14:01:35,  4.00,-999.00", "03/25/2015,14:03:20, -999.00,13.00"}),
         "column 1 counts seconds since 2015-03-25 14:00:05 local time (the start given)"},
        {"commas before three digits in a file of semicolons are decimal, with a warning that names the option",
         {"--interval", "none", "-o", "-", "count-1.csv"},
         crlf({"Date,Time,N", "03/25/2015,14:00:10,  1.25", "03/25/2015,14:01:10,  1.30"}),
         "column 3 \"N\": every comma in the numbers stands before three digits, and no number of the file tells a "
         "decimal comma from digit groups; read as a decimal comma (\"1,250\" is 1.25); if the commas group digits, "
         "give --digit-group ,"},
        {"--digit-group GLOB=, reads the matching files' commas as digit groups",
         {"--all-labels", "--interval", "none", "--digit-group", "count-*.csv=,", "-o", "-", "count-1.csv",
          "cellar.csv"},
         crlf({"Date,Time,N,C", "03/25/2015,14:00:10, 1250.00,-999.00", "03/25/2015,14:00:20, -999.00,10.00",
               "03/25/2015,14:01:10, 1302.00,-999.00", "03/25/2015,14:03:20, -999.00,13.00"}),
         "delimiter \";\", decimal mark \".\", digits grouped in threes by \",\""},
        {"--all-labels takes every file's channels",
         {"--all-labels", "-o", "-", "roof-1.csv", "cellar.csv"},
         crlf({"Date,Time,T,C", "03/25/2015,14:00:00,  1.50,10.00", "03/25/2015,14:01:00,  2.50,-999.00",
               "03/25/2015,14:03:00, -999.00,13.00"})},
        {"without --all-labels the first file fixes the channels",
         {"-o", "-", "roof-1.csv", "cellar.csv"},
         crlf({"Date,Time,T", "03/25/2015,14:00:00,  1.50", "03/25/2015,14:01:00,  2.50",
               "03/25/2015,14:03:00, -999.00"}),
         "1 channel of this file the table has no column for, read past: C"},
        {"--label-prefix keeps equal names apart",
         {"--all-labels", "--label-prefix", "-o", "-", "roof-1.csv", "odd-1.csv"},
         crlf({"Date,Time,roof-1.T,odd-1.H", "01/02/2015,10:00:00, -999.00, 1.00", "01/02/2015,10:01:00, -999.00, 2.00",
               "03/25/2015,14:00:00,  1.50,-999.00", "03/25/2015,14:01:00,  2.50,-999.00"})},
        {"--output-date-format, --decimals and --missing",
         {"--all-labels", "--output-date-format", "6", "--decimals", "3", "--missing", "NA", "-o", "-", "roof-1.csv",
          "cellar.csv"},
         crlf({"Date Time,T,C", "20150325-14:00:00, 1.500,10.000", "20150325-14:01:00, 2.500,NA",
               "20150325-14:03:00, NA,13.000"})},
        {"--output-date-format by its item text and --missing ''",
         {"--all-labels", "--output-date-format", "YYYY/MM/DD", "--missing", "", "-o", "-", "roof-1.csv", "cellar.csv"},
         crlf({"Date,Time,T,C", "2015/03/25,14:00:00,  1.50,10.00", "2015/03/25,14:01:00,  2.50,",
               "2015/03/25,14:03:00, ,13.00"})},
        {"--fill-blanks fills every gap",
         {"--all-labels", "--fill-blanks", "-o", "-", "roof-1.csv", "cellar.csv"},
         crlf({"Date,Time,T,C", "03/25/2015,14:00:00,  1.50,10.00", "03/25/2015,14:01:00,  2.50,10.00",
               "03/25/2015,14:03:00,  2.50,13.00"})},
        {"--max-gap leaves longer gaps empty",
         {"--all-labels", "--fill-blanks", "--max-gap", "2m", "-o", "-", "roof-1.csv", "cellar.csv"},
         crlf({"Date,Time,T,C", "03/25/2015,14:00:00,  1.50,10.00", "03/25/2015,14:01:00,  2.50,-999.00",
               "03/25/2015,14:03:00,  2.50,13.00"})},
        {"--gaps lists each column's long gaps",
         {"--all-labels", "--gaps", "-o", "-", "roof-1.csv", "cellar.csv"},
         crlf({"Date,Time,T,C", "03/25/2015,14:00:00,  1.50,10.00", "03/25/2015,14:01:00,  2.50,-999.00",
               "03/25/2015,14:03:00, -999.00,13.00"}),
         " -> Gaps in 'C' longer than 00:02:00: 1:\n    2015-03-25 14:00:00 to 2015-03-25 14:03:00 (00:03:00)\n"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.output);
        if (!c.logLine.empty()) {
            EXPECT_NE(r.err.find(c.logLine), std::string::npos) << r.err;
        }
    }
}

// The layout --detect prints for whitespace-aligned columns with blank cells
// and for quoted labels that hold line ends reads back with --layout, and
// reads the files as detection does.
TEST_F(CliTest, ALayoutOfColumnsByPositionOrOfLabelsOverLinesReadsBack)
{
    const std::vector<std::pair<std::string, std::string>> files{
        {"mast.txt", "Date       Time      Temp   RH     Wind\n"
                     "2021-03-14 10:00:00  12.1   45.0   3.2\n"
                     "2021-03-14 10:10:00         44.8   3.5\n"
                     "2021-03-14 10:20:00  12.5          3.1\n"},
        {"cellar.csv", "\"Date/Time\",\"Temp\n[C]\",\"Comment\",\"RH\n[%]\"\n"
                       "\"2021-03-14 10:00:00\",\"12.1\",\"ok\",\"45.0\"\n"
                       "\"2021-03-14 10:10:00\",\"12.4\",\"door opened\nclosed again\",\"44.8\"\n"},
    };
    const std::vector<std::string> outputs{
        crlf({"Date,Time,Temp,RH,Wind", "03/14/2021,10:00:00, 12.10,45.00, 3.20",
              "03/14/2021,10:10:00, -999.00,44.80, 3.50", "03/14/2021,10:20:00, 12.50,-999.00, 3.10"}),
        crlf({"Date,Time,Temp [C],RH [%]", "03/14/2021,10:00:00, 12.10,45.00", "03/14/2021,10:10:00, 12.40,44.80"}),
    };
    const std::vector<std::string> keys{"fixed-columns = 1-10,12-19,22-25,29-32,36-38\n", "label-line = 1-3\n"};
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& [name, content] = files[i];
        SCOPED_TRACE(name);
        std::ofstream(path(name), std::ios::binary) << content;
        const CliRun detected = run({"--detect", name});
        ASSERT_EQ(detected.status, 0) << detected.err;
        EXPECT_NE(detected.out.find(keys[i]), std::string::npos) << detected.out;
        std::ofstream(path(name + ".layout"), std::ios::binary) << detected.out;
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--interval", "none", "-o", "-", name},
              std::vector<std::string>{"--interval", "none", "--layout", name + ".layout", "-o", "-", name}}) {
            const CliRun r = run(args);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, outputs[i]) << r.err;
        }
    }
}

// Every file korvane-cli writes reads back, without options, into the table
// it was written from: each date format, with the time delimiter on and off,
// with each delimiter.
TEST_F(CliTest, EveryOutputFormatReadsBackIntoTheSameTable)
{
    // 25 and 31 can only be days, which settles the order for the 03/05/2015 lines. No value has
    // more than two decimals, so the two-decimal output loses nothing and the tables can be
    // compared as text.
    std::ofstream(path("in.csv"), std::ios::binary)
        << crlf({"Date,Time,A,B", "03/05/2015,14:00:10,1.25,-2.5", "03/05/2015,14:00:20,2.5,3",
                 "03/25/2015,09:30:05,4,5.75", "12/31/2015,23:59:59,6,7"});
    // The reference for all combinations. It uses the default date format while the runs that read
    // back ask for format 1, so the comparison also needs both to write dates alike.
    const CliRun canon = run({"-q", "--interval", "none", "-o", "-", "in.csv"});
    ASSERT_EQ(canon.status, 0) << canon.err;
    // 13 formats, two time delimiter settings and three delimiters make 78 round trips of two runs
    // each.
    for (int format = 0; format < 13; ++format)
        for (bool timeDelimiter : {true, false})
            for (const char* delimiter : {",", ";", "tab"}) {
                SCOPED_TRACE("format " + std::to_string(format) + (timeDelimiter ? "" : " without time delimiter") +
                             " delimiter " + delimiter);
                std::vector<std::string> write{
                    "-q",          "--interval", "none", "--output-date-format", std::to_string(format),
                    "--delimiter", delimiter};
                if (!timeDelimiter)
                    write.push_back("--no-time-delimiter");
                write.insert(write.end(), {"-o", "written.csv", "in.csv"});
                // written.csv is overwritten in each round; stopping on a failed write keeps the
                // previous round's file from being compared in its place.
                ASSERT_EQ(run(write).status, 0);
                const CliRun back =
                    run({"-q", "--interval", "none", "--output-date-format", "1", "-o", "-", "written.csv"});
                EXPECT_EQ(back.status, 0) << back.err;
                EXPECT_EQ(back.out, canon.out) << fileText("written.csv");
            }
}

}  // namespace
}  // namespace korvane::test
