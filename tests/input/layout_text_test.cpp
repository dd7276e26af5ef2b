#include "input/layout/layout_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/layout/describe_layout.h"

namespace korvane {
namespace {

FileLayout detectedLayout()
{
    FileLayout layout;
    layout.kind = LayoutKind::detected;
    layout.encoding = TextEncoding::latin1;
    layout.labelLine = 3;
    layout.unitsLine = 4;
    layout.dataLine = 6;
    layout.delimiter = ';';
    layout.decimalMark = ',';
    layout.trailingDelimiter = true;
    layout.timeColumns = {1, 0};
    layout.timePattern = *TimePattern::parse("hh:mm:ss|DD.MM.YYYY").pattern;
    layout.zone = {ZoneRule::fixedOffset, -5 * 3600 - 30 * 60};
    layout.columns = {
        {ColumnRole::time, "Datum", "", ""},
        {ColumnRole::time, "Zeit", "", ""},
        {ColumnRole::channel,
         "Temp (\xC2\xB0"
         "C)",
         "\xC2\xB0"
         "C",
         ""},
        {ColumnRole::text, "Say \"hi\" \\ there", "", ""},
        {ColumnRole::counter, "#", "", ""},
        {ColumnRole::ignored, std::string("odd\x01\x7F\tlabel", 12), "u\"nit", ""},
        {ColumnRole::channel, "", "", ""},
    };
    return layout;
}

TEST(LayoutText, ReadsBackWhatItWrites)
{
    FileLayout plain;
    plain.kind = LayoutKind::plain;
    plain.plainFormat = DateFormat::compact;
    plain.labelLine = 1;
    plain.dataLine = 2;
    plain.delimiter = '\t';
    plain.timeColumns = {0};
    plain.columns = {{ColumnRole::time, "Date", "", ""}, {ColumnRole::channel, "T1", "", ""}};
    FileLayout spaces = detectedLayout();
    spaces.delimiter = whitespaceDelimiter;
    spaces.zone = {ZoneRule::inTimestamp, 0};
    spaces.encoding = TextEncoding::utf16be;
    FileLayout fixed = spaces;
    fixed.fixedColumns = {{0, 10}, {11, 19}, {21, 25}, {28, 32}, {32, 40}, {44, 45}, {50, 1000}};
    FileLayout quotedLabels = detectedLayout();
    quotedLabels.unitsLine = 0;
    quotedLabels.labelLastLine = 5;
    FileLayout bare;
    bare.timeColumns = {0};
    bare.timePattern = *TimePattern::parse("YYYY-MM-DD").pattern;
    FileLayout relative = bare;
    relative.timePattern = *TimePattern::parse("ELAPSEDms").pattern;
    relative.timeStart = TimeStart{{2021, 3, 14, 11, 5, 30}, 250000};
    relative.columns = {{ColumnRole::time, "t", "", ""}, {ColumnRole::channel, "P", "kPa", "Station \"A\", Analog"}};
    // Digits grouped by each mark, in a plain layout too.
    std::vector<FileLayout> grouped;
    for (DigitGroup group : {DigitGroup::comma, DigitGroup::space, DigitGroup::apostrophe}) {
        FileLayout layout = plain;
        layout.digitGroup = group;
        grouped.push_back(layout);
    }
    FileLayout points = detectedLayout();
    points.digitGroup = DigitGroup::point;
    grouped.push_back(points);
    for (const FileLayout& layout : grouped) {
        const std::string text = layoutText(layout);
        EXPECT_NE(text.find("\ndigit-group = " + std::string(digitGroupName(layout.digitGroup)) + "\n"),
                  std::string::npos)
            << text;
        const LayoutTextParse back = parseLayoutText(text);
        ASSERT_TRUE(back.layout) << back.error << "\n" << text;
        EXPECT_EQ(*back.layout, layout) << text;
    }
    // A layout without groups says nothing of them, and reads "none" as much.
    EXPECT_EQ(layoutText(plain).find("digit-group"), std::string::npos);
    const LayoutTextParse none = parseLayoutText("time-columns = 1\ntime-pattern = YYYY-MM-DD\ndigit-group = none\n");
    ASSERT_TRUE(none.layout) << none.error;
    EXPECT_EQ(none.layout->digitGroup, DigitGroup::none);
    for (const FileLayout& layout : {detectedLayout(), plain, spaces, fixed, quotedLabels, bare, relative}) {
        const std::string text = layoutText(layout);
        const LayoutTextParse back = parseLayoutText(text);
        ASSERT_TRUE(back.layout) << back.error << "\n" << text;
        EXPECT_EQ(*back.layout, layout) << text;
    }
}

TEST(LayoutText, CarriesAClockCorrectionAndTheFileNamesItIsFor)
{
    const FileLayout layout = detectedLayout();
    LayoutExtras extras;
    // -150 seconds is minus 2 minutes 30 seconds, hence -00:02:30 in the text.
    extras.clock = ClockCorrection::shiftedBy(std::chrono::seconds(-150));
    extras.files = "roof-*.csv";
    const std::string text = layoutText(layout, extras);
    // The newlines on both sides make the match cover a whole line, so a longer key or value
    // containing this text would not pass.
    EXPECT_NE(text.find("\nclock = -00:02:30\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nfiles = roof-*.csv\n"), std::string::npos) << text;
    const LayoutTextParse back = parseLayoutText(text);
    ASSERT_TRUE(back.layout) << back.error;
    EXPECT_EQ(*back.layout, layout);
    EXPECT_EQ(back.extras, extras);

    // Without the keys a layout reads as before, with no extras.
    const LayoutTextParse plain = parseLayoutText(layoutText(layout));
    ASSERT_TRUE(plain.layout);
    EXPECT_EQ(plain.extras, LayoutExtras{});
    EXPECT_EQ(layoutText(layout), layoutText(layout, {}));

    // layoutText ends with a newline, so each bad entry lands on its own line. The rfind call
    // starting at 0 is a prefix test: the error must open with a line reference, whatever the
    // number.
    for (const std::string& bad : {std::string("clock = sometimes"), std::string("files =")}) {
        const LayoutTextParse refused = parseLayoutText(layoutText(layout) + bad + "\n");
        EXPECT_FALSE(refused.layout) << bad;
        EXPECT_EQ(refused.error.rfind("line ", 0), 0u) << refused.error;
    }
    // An explicit standard clock is accepted and still leaves the clock set.
    EXPECT_TRUE(parseLayoutText(layoutText(layout) + "clock = standard\n").extras.clock);
}

TEST(LayoutText, WritesOneReadableKeyPerLine)
{
    // Pins the key order and the escaping. Quotes and backslashes get a backslash, control bytes
    // become two hex digits (tab is \x09, the final NUL \x00), and UTF-8 bytes pass through
    // unchanged. An empty unit is left out, but an empty label is still written as "".
    EXPECT_EQ(layoutText(detectedLayout()),
              "# Korvane file layout: one key = value per line; --help explains the time pattern\n"
              "kind = detected\n"
              "encoding = latin1\n"
              "label-line = 3\n"
              "units-line = 4\n"
              "data-line = 6\n"
              "delimiter = ;\n"
              "decimal = ,\n"
              "trailing-delimiter = yes\n"
              "time-columns = 2,1\n"
              "time-pattern = hh:mm:ss|DD.MM.YYYY\n"
              "zone = -05:30\n"
              "column.1 = time \"Datum\"\n"
              "column.2 = time \"Zeit\"\n"
              "column.3 = channel \"Temp (\xC2\xB0"
              "C)\" unit \"\xC2\xB0"
              "C\"\n"
              "column.4 = text \"Say \\\"hi\\\" \\\\ there\"\n"
              "column.5 = counter \"#\"\n"
              "column.6 = ignored \"odd\\x01\\x7F\\x09label\\x00\" unit \"u\\\"nit\"\n"
              "column.7 = channel \"\"\n");
}

TEST(LayoutText, ReadsWhatAUserWrites)
{
    const LayoutTextParse parse = parseLayoutText("# edited by hand\r\n"
                                                  "\n"
                                                  "  time-pattern =  DD.MM.YYYY|hh:mm  \r\n"
                                                  "time-columns = 1,2\n"
                                                  "delimiter = space\n"
                                                  "encoding = Windows-1252\n"
                                                  "zone = UTC\n"
                                                  "label-line = none\n"
                                                  "data-line = 3\n");
    ASSERT_TRUE(parse.layout) << parse.error;
    EXPECT_EQ(parse.layout->timePattern, TimePattern::parse("DD.MM.YYYY|hh:mm").pattern);
    EXPECT_EQ(parse.layout->timeColumns, (std::vector<int>{0, 1}));
    EXPECT_EQ(parse.layout->delimiter, whitespaceDelimiter);
    EXPECT_EQ(parse.layout->encoding, TextEncoding::latin1);
    EXPECT_EQ(parse.layout->zone, (TimeZoneSetting{ZoneRule::fixedOffset, 0}));
    EXPECT_EQ(parse.layout->dataLine, 3);
    EXPECT_TRUE(parse.layout->columns.empty());
}

TEST(LayoutText, NamesTheLineOfAMistake)
{
    const std::string columns = "column numbers from 1 to 4095, each once, separated by commas, such as 1,2";
    const std::string good = "time-columns = 1\ntime-pattern = YYYY-MM-DD\n";
    const std::vector<std::pair<std::string, std::string>> cases{
        {"time-columns = 1\n", "line 1: a detected layout needs time-pattern"},
        {"time-pattern = YYYY-MM-DD\n", "time-columns is missing"},
        {good + "colour = blue\n", "line 3: unknown key \"colour\""},
        {good + "just words\n", "line 3: expected key = value"},
        {good + "delimiter = ab\n",
         "line 3: delimiter is one character other than a digit, '\"' or a line end; tab; or space"},
        {good + "decimal = ;\n", "line 3: decimal is . or ,"},
        {good + "digit-group = _\n", "line 3: digit-group is none, \",\", \".\", space or '"},
        {good + "decimal = ,\ndigit-group = ,\n",
         "line 4: digit-group is the decimal mark; digits are grouped with another mark"},
        {good + "encoding = ebcdic\n",
         "line 3: encoding is utf-8, utf-8-bom, latin1 (windows-1252), utf-16, utf-16le or utf-16be"},
        {good + "label-line = 0\n", "line 3: label-line is a line number from 1 to 100000000, or none"},
        {good + "data-line = none\n", "line 3: data-line is a line number from 1 to 100000000"},
        // Numbers past what a layout can name, up to and past what an int holds.
        {good + "data-line = 100000001\n", "line 3: data-line is a line number from 1 to 100000000"},
        {good + "data-line = 2147483647\n", "line 3: data-line is a line number from 1 to 100000000"},
        {good + "data-line = 2147483648\n", "line 3: data-line is a line number from 1 to 100000000"},
        {good + "units-line = 99999999999999999999\n",
         "line 3: units-line is a line number from 1 to 100000000, or none"},
        {good + "label-line = -1\n", "line 3: label-line is a line number from 1 to 100000000, or none"},
        {"time-columns = 4096\n", "line 1: time-columns is " + columns},
        {"time-columns = 1,2147483647\n", "line 1: time-columns is " + columns},
        {good + "column.67108866 = channel \"A\"\n",
         "line 3: a column key is column.N with N from 1 to 67108865 (the fields a data line holds)"},
        {good + "column.0 = channel \"A\"\n",
         "line 3: a column key is column.N with N from 1 to 67108865 (the fields a data line holds)"},
        {good + "zone = Mars\n", "line 3: zone is wall-clock, in-timestamp, or an offset from UTC such as +01:00"},
        {good + "trailing-delimiter = maybe\n", "line 3: trailing-delimiter is yes or no"},
        {good + "data-line = 2\ndata-line = 3\n", "line 4: \"data-line\" was given before, on line 3"},
        {"time-columns = 1,x\n", "line 1: time-columns is " + columns},
        {"time-columns = 1, 2\n", "line 1: time-columns is " + columns},
        {"time-columns = 1,1\n", "line 1: time-columns is " + columns},
        {"time-columns = 1\ntime-pattern = YYYY-MM\n",
         "line 2: time-pattern is a time pattern such as DD.MM.YYYY|hh:mm:ss: the pattern names no month and day "
         "(MM, M or Mon and DD or D), nor a day of the year (JJJ)"},
        {"time-columns = 1,2\ntime-pattern = YYYY-MM-DD\n",
         "line 2: time-pattern reads 1 fields but time-columns names 2"},
        {good + "column.1 = time \"Date\"\ncolumn.3 = channel \"A\"\n", "line 4: column.2 is missing"},
        {good + "column.1 = time \"Date\"\ncolumn.2 = sensor \"A\"\n",
         "line 4: a column's role is one of time, channel, text, counter, ignored"},
        {good + "column.1 = time \"Date\ncolumn.2 = channel\n",
         "line 3: a column's label is not closed with a double quote"},
        {good + "column.1 = time \"Date\" unit °C\n", "line 3: a unit is written unit \"...\""},
        {good + "column.1 = channel \"Date\"\n", "line 3: column 1 is in time-columns, so its role is time"},
        {good + "column.1 = time \"Date\"\ncolumn.2 = time \"T\"\n",
         "line 4: column 2 has the role time but is not in time-columns"},
        {"kind = plain\ntime-columns = 1\n", "line 1: a plain layout needs plain-format"},
        {"kind = plain\nplain-format = DD-MM-YYYY\n",
         "line 2: plain-format names a date format as the date-format box does, such as MM/DD/YYYY"},
        {good + "label-line = 4\ndata-line = 4\n", "line 3: label-line comes before data-line"},
        {"time-columns = 1\ntime-pattern = ELAPSED\n",
         "line 2: a time-pattern of relative time (ELAPSED) needs time-start"},
        {good + "time-start = 2021-03-14 11:05:30\n",
         "line 3: time-start belongs to a time-pattern of relative time (ELAPSED)"},
        {good + "column.1 = time \"Date\" about Station\n",
         "line 3: what the header says of a column is written about \"...\""},
        {good + "time-start = 14.03.2021 11:05\n",
         "line 3: time-start is a local date and time, YYYY-MM-DD hh:mm:ss[.f], such as 2021-03-14 11:05:30"},
        {good + "delimiter = space\nfixed-columns = 1-10,5-12\n",
         "line 4: fixed-columns is the characters each column stands on, counted from 1, as rising spans that do "
         "not overlap, such as 1-10,12-19; empty for none"},
        {good + "delimiter = space\nfixed-columns = 1-10,12\n",
         "line 4: fixed-columns is the characters each column stands on, counted from 1, as rising spans that do "
         "not overlap, such as 1-10,12-19; empty for none"},
        {good + "fixed-columns = 1-10,12-19\n", "line 3: fixed-columns belongs to delimiter = space"},
        {good + "delimiter = space\nfixed-columns = 1-10,12-19\ncolumn.1 = time \"Date\"\n",
         "line 4: fixed-columns names 2 columns but the layout lists 1"},
        {good + "label-line = 3-2\ndata-line = 5\n",
         "line 3: label-line is a line number from 1 to 100000000, none, or the first and last line of labels that "
         "run over several, such as 1-3"},
        {good + "label-line = 2-4\ndata-line = 4\n", "line 3: the label row ends before data-line"},
        {good + "label-line = 2-3\nunits-line = 3\ndata-line = 5\n",
         "line 4: units-line comes between label-line and data-line"},
    };
    for (const auto& [text, error] : cases) {
        const LayoutTextParse parse = parseLayoutText(text);
        EXPECT_FALSE(parse.layout) << text;
        EXPECT_EQ(parse.error, error) << text;
    }
}

TEST(LayoutLog, DescribesADetectedLayoutInAFewLines)
{
    EXPECT_EQ(describeLayout(detectedLayout()),
              (std::vector<std::string>{
                  "Layout found: encoding latin1, labels on line 3, data from line 6",
                  "  lines read past: 1-2, 4 (units), 5",
                  "  delimiter \";\", decimal mark \",\", every line ends with a delimiter",
                  "  timestamp: columns 2,1, pattern hh:mm:ss|DD.MM.YYYY, UTC-05:30",
                  "  channels: \"Temp (\xC2\xB0"
                  "C)\" [\xC2\xB0"
                  "C], \"\"",
                  "  read past as text: column 4 \"Say \"hi\" \\ there\"",
                  "  read past as counters: column 5 \"#\"",
              }));
    FileLayout grouped = detectedLayout();
    grouped.digitGroup = DigitGroup::point;
    EXPECT_EQ(describeLayout(grouped)[2],
              "  delimiter \";\", decimal mark \",\", digits grouped in threes by \".\", every line ends with a "
              "delimiter");
    grouped.digitGroup = DigitGroup::space;
    EXPECT_EQ(describeLayout(grouped)[2], "  delimiter \";\", decimal mark \",\", digits grouped in threes by "
                                          "spaces, every line ends with a delimiter");
    FileLayout plain = detectedLayout();
    plain.kind = LayoutKind::plain;
    EXPECT_TRUE(describeLayout(plain).empty());
}

// The lines read past are told from the line numbers alone: a data line at
// the last line a layout may name is described at once.
TEST(LayoutLog, NamesTheLinesReadPastFromTheLineNumbersAlone)
{
    struct Case {
        int label, units, data;
        std::string past;  // "" for no line "lines read past"
    };
    const Case cases[] = {
        {0, 0, 1, ""},
        {1, 0, 2, ""},
        {1, 2, 3, "2 (units)"},
        {0, 0, 4, "1-3"},
        {2, 0, 3, "1"},
        {3, 0, 7, "1-2, 4-6"},
        {2, 4, 6, "1, 3, 4 (units), 5"},
        {1, 0, 100'000'000, "2-99999999"},
        {99'999'998, 99'999'999, 100'000'000, "1-99999997, 99999999 (units)"},
    };
    for (const Case& c : cases) {
        FileLayout layout = detectedLayout();
        layout.labelLine = c.label;
        layout.unitsLine = c.units;
        layout.dataLine = c.data;
        const std::vector<std::string> lines = describeLayout(layout);
        const std::string expected = c.past.empty() ? "" : "  lines read past: " + c.past;
        EXPECT_EQ(lines.at(1).starts_with("  lines read past: ") ? lines[1] : "", expected) << c.data;
        // What a layout text may name reads back.
        const LayoutTextParse parse = parseLayoutText(layoutText(layout));
        ASSERT_TRUE(parse.layout) << parse.error;
        EXPECT_EQ(parse.layout->dataLine, c.data);
    }
    FileLayout wide = detectedLayout();
    wide.timeColumns = {4094, 4093};
    wide.columns.clear();
    const LayoutTextParse parse = parseLayoutText(layoutText(wide));
    ASSERT_TRUE(parse.layout) << parse.error;
    EXPECT_EQ(parse.layout->timeColumns, (std::vector<int>{4094, 4093}));
}

}  // namespace
}  // namespace korvane
