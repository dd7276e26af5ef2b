#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/option_ref.h"
#include "input/data_file_reader.h"
#include "reader_test_support.h"

// How numbers are written: the decimal mark and the digit groups of a file
// are decided from its whole sample, read where they stand, and where the
// sample leaves them in doubt, a warning names the columns and the option.

namespace korvane {
namespace {

constexpr double absent = -1.0;  // an absent reading in the expected rows

struct MarksCase {
    const char* name;
    std::string content;
    LayoutHints hints;
    char decimal;
    DigitGroup group;
    std::vector<std::vector<double>> rows;  // the table's rows, -1 for an absent reading
    std::vector<std::string> warnings;      // each warning of the read, by a part of its text, in order
};

LayoutHints decimalComma()
{
    LayoutHints hints;
    hints.decimalMark = ',';
    return hints;
}

LayoutHints groupedBy(DigitGroup group)
{
    LayoutHints hints;
    hints.digitGroup = group;
    return hints;
}

const std::string noBreak = "\xC2\xA0";
const std::string thin = "\xE2\x80\xAF";

std::vector<MarksCase> marksCases()
{
    return {
        {"a semicolon file with a preamble, decimal comma, dot groups, a units row and an absent token",
         "Logger: Hall 3\nSerial: 0815\n\nZeitstempel;Leistung;Energie;Status\n;W;kWh;\n"
         "14.03.2021 10:00:00;1.234,5;12.345,67;ok\n14.03.2021 10:15:00;987,6;---;ok\n"
         "14.03.2021 10:30:00;1.050,0;12.346,18;Störung\n14.03.2021 10:45:00;2.001,25;1.012.346,68;ok\n",
         {},
         ',',
         DigitGroup::point,
         {{1234.5, 12345.67}, {987.6, absent}, {1050, 12346.18}, {2001.25, 1012346.68}},
         {}},
        {"a comma file with quoted grouped numbers and a text column",
         "\"Time\",\"Flow\",\"Pressure\",\"Dir\"\n\"2021-03-14 10:00\",\"1,250\",\"1,013.2 hPa\",\"WSW\"\n"
         "\"2021-03-14 10:15\",\"987\",\"998.7 hPa\",\"N\"\n\"2021-03-14 10:30\",\"12,345\",\"1,000.4 hPa\",\"NE\"\n",
         {},
         '.',
         DigitGroup::comma,
         {{1250, 1013.2}, {987, 998.7}, {12345, 1000.4}},
         {}},
        {"commas before three digits in a comma file group, with a warning",
         "\"Time\",\"Vehicles\",\"Speed\"\n\"2021-03-14 10:00\",\"1,250\",\"52\"\n\"2021-03-14 "
         "10:15\",\"1,302\",\"49\"\n"
         "\"2021-03-14 10:30\",\"1,187\",\"55\"\n",
         {},
         '.',
         DigitGroup::comma,
         {{1250, 52}, {1302, 49}, {1187, 55}},
         {"column 2 \"Vehicles\": every comma in the numbers stands before three digits, and no number of the "
          "file tells a decimal comma from digit groups; read as digit groups (\"1,250\" is 1250); if the commas "
          "are decimal commas, give " +
          optionRef("decimal", ",")}},
        {"--decimal-comma settles that close call",
         "\"Time\",\"Vehicles\",\"Speed\"\n\"2021-03-14 10:00\",\"1,250\",\"52\"\n\"2021-03-14 "
         "10:15\",\"1,302\",\"49\"\n",
         decimalComma(),
         ',',
         DigitGroup::none,
         {{1.25, 52}, {1.302, 49}},
         {}},
        {"commas before three digits elsewhere are decimal, with a warning",
         "Date;Time;Level;T\n14.03.2021;10:00:00;3,100;12\n14.03.2021;10:10:00;3,110;13\n"
         "14.03.2021;10:20:00;3,125;13\n",
         {},
         ',',
         DigitGroup::none,
         {{3.1, 12}, {3.11, 13}, {3.125, 13}},
         {"column 3 \"Level\": every comma in the numbers stands before three digits, and no number of the file "
          "tells a decimal comma from digit groups; read as a decimal comma (\"3,100\" is 3.1); if the commas group "
          "digits, give " +
          optionRef("digit-group", ",")}},
        {"--digit-group , settles that one",
         "Date;Time;Level;T\n14.03.2021;10:00:00;3,100;12\n14.03.2021;10:10:00;3,110;13\n",
         groupedBy(DigitGroup::comma),
         '.',
         DigitGroup::comma,
         {{3100, 12}, {3110, 13}},
         {}},
        {"whole numbers beside commas look grouped",
         "Date;Time;Count\n14.03.2021;10:00:00;1,250\n14.03.2021;10:10:00;987\n14.03.2021;10:20:00;2,004\n",
         {},
         '.',
         DigitGroup::comma,
         {{1250}, {987}, {2004}},
         {"read as digit groups (\"1,250\" is 1250); if the commas are decimal commas, give " +
          optionRef("decimal", ",")}},
        {"points before three digits in every number are decimal, without a doubt to name",
         "Date Time          ;Temperature (C) ;   Level\n2021-03-04 10:00:00;   594.037;   12\n"
         "2021-03-04 10:01:00;   595.037;   13\n",
         {},
         '.',
         DigitGroup::none,
         {{594.037, 12}, {595.037, 13}},
         {}},
        {"points before three digits beside whole numbers look grouped, with a warning",
         "Zeit;Energie [Wh]\n14.03.2021 10:00:00;987\n14.03.2021 10:15:00;1.050\n14.03.2021 10:30:00;2.345\n",
         {},
         ',',
         DigitGroup::point,
         {{987}, {1050}, {2345}},
         {"column 2 \"Energie [Wh]\": every point in the numbers stands before three digits, and no number of the "
          "file tells a decimal point from digit groups; read as digit groups (\"1.050\" is 1050); if the points "
          "are decimal points, give " +
          optionRef("digit-group", ",")}},
        {"a point in a comma file is decimal whatever follows it",
         "Time,Level,T\n2021-03-14 10:00:00,3.100,12\n2021-03-14 10:15:00,1.250,13\n2021-03-14 10:30:00,"
         "987,14\n",
         {},
         '.',
         DigitGroup::none,
         {{3.1, 12}, {1.25, 13}, {987, 14}},
         {}},
        {"grouping with a comma in a semicolon file, which the plain reader would split at the comma",
         "Time;A;B\n2021-03-14 10:00:00;1,234.5;3\n2021-03-14 10:15:00;987.6;4\n2021-03-14 10:30:00;1,050.0;5\n",
         {},
         '.',
         DigitGroup::comma,
         {{1234.5, 3}, {987.6, 4}, {1050, 5}},
         {}},
        {"spaces of three kinds between groups, tab delimiter, decimal comma",
         "Datum\tZeit\tP\tQ\n14.03.2021\t10:00:00\t1 234,5\t7,5\n14.03.2021\t10:01:00\t1" + noBreak +
             "050,0\t7,6\n14.03.2021\t10:02:00\t2" + thin + "001,25 kW\t-1 000,5\n",
         {},
         ',',
         DigitGroup::space,
         {{1234.5, 7.5}, {1050, 7.6}, {2001.25, -1000.5}},
         {}},
        {"apostrophes between groups, with a unit",
         "Time;Flow;T\n2021-03-14 10:00:00;1'234.50 l/h;12.5\n2021-03-14 10:15:00;987.25 l/h;12.6\n",
         {},
         '.',
         DigitGroup::apostrophe,
         {{1234.5, 12.5}, {987.25, 12.6}},
         {}},
        {"a badly grouped number in a grouped channel is text, and counted",
         "Zeit;P;Q\n14.03.2021 10:00:00;1.234,5;1\n14.03.2021 10:15:00;12.34,5;2\n14.03.2021 10:30:00;2.001,5;3\n",
         {},
         ',',
         DigitGroup::point,
         {{1234.5, 1}, {absent, 2}, {2001.5, 3}},
         {"1 reading was text, not a number, and is absent"}},
        {"numbers of the other mark in a column of words are counted as numbers read past",
         "Time;T;Event\n2021-03-14 10:00:00;12.5;start\n2021-03-14 10:15:00;12.6;1,5\n"
         "2021-03-14 10:30:00;12.7;stop\n2021-03-14 10:45:00;12.8;idle\n",
         {},
         '.',
         DigitGroup::none,
         {{12.5}, {12.6}, {12.7}, {12.8}},
         {"decimal mark undecided: 1 numbers are written with a comma and 4 with a point; read with a point",
          "1 number in column 3 \"Event\" was read past: it is read as a column of text."}},
        {"a column of numbers written with the other mark is a channel whose text is counted",
         "Time;T;U\n2021-03-14 10:00:00;12.5;1,5\n2021-03-14 10:15:00;12.6;2,5\n2021-03-14 10:30:00;12.75;3,5\n",
         {},
         '.',
         DigitGroup::none,
         {{12.5, absent}, {12.6, absent}, {12.75, absent}},
         {"decimal mark undecided: 3 numbers are written with a comma and 3 with a point; read with a point",
          "3 readings were text, not numbers, and are absent (column 3 \"U\"); 3 of them read as numbers with a "
          "decimal comma"}},
        {"codes in hexadecimal digits are no readings: every number among them is named",
         "Time,Reg,T\n2021-03-14 10:00:00,0100,1.5\n2021-03-14 10:15:00,0102,1.6\n2021-03-14 10:30:00,0A3C,1.7\n"
         "2021-03-14 10:45:00,0105,1.8\n",
         {},
         '.',
         DigitGroup::none,
         {{1.5}, {1.6}, {1.7}, {1.8}},
         {"3 numbers in column 2 \"Reg\" were read past: it is read as a column of text."}},
        {"a short error code among whole readings stays text in a channel",
         "Time,Count,T\n2021-03-14 10:00:00,12,1.5\n2021-03-14 10:15:00,15,1.6\n2021-03-14 10:30:00,E1,1.7\n"
         "2021-03-14 10:45:00,13,1.8\n",
         {},
         '.',
         DigitGroup::none,
         {{12, 1.5}, {15, 1.6}, {absent, 1.7}, {13, 1.8}},
         {"1 reading was text, not a number, and is absent"}},
    };
}

TEST(NumberMarks, AreDecidedFromTheWholeSampleAndEveryDoubtIsNamed)
{
    test::ZoneScope zone("UTC");
    test::TempFolder files;
    for (const MarksCase& c : marksCases()) {
        SCOPED_TRACE(c.name);
        ReadSettings read;
        read.interval = Interval::none;
        FileReadSettings settings = fileReadSettings(read);
        settings.hints = c.hints;
        const std::string path = files.write("export.csv", c.content);
        const LayoutDetection detection = detectFileLayout(path, settings);
        ASSERT_TRUE(detection.layout) << detection.refusal.message();
        EXPECT_EQ(detection.layout->decimalMark, c.decimal);
        EXPECT_EQ(detection.layout->digitGroup, c.group);

        TimeSeriesTable table;
        MemoryLog log;
        const ReadReport report = readDataFile(path, table, settings, ReadControl{}, log);
        ASSERT_EQ(report.result, ReadResult::finished);
        ASSERT_EQ(table.rowCount(), c.rows.size());
        std::size_t r = 0;
        for (const DataRow& row : table) {
            std::vector<double> values;
            for (std::size_t k = 0; k < row.size(); ++k)
                values.push_back(row.present(k) ? row.value(k) : absent);
            ASSERT_EQ(values.size(), c.rows[r].size()) << "row " << r;
            for (std::size_t k = 0; k < values.size(); ++k)
                EXPECT_NEAR(values[k], c.rows[r][k], 1e-9 * std::max(1.0, std::fabs(c.rows[r][k])))
                    << "row " << r << ", column " << k;
            ++r;
        }
        std::vector<std::string> warnings;
        for (const LogLine& line : report.messages)
            if (line.severity >= Severity::warning)
                warnings.push_back(line.text);
        ASSERT_EQ(warnings.size(), c.warnings.size()) << ::testing::PrintToString(warnings);
        for (std::size_t w = 0; w < warnings.size(); ++w)
            EXPECT_NE(warnings[w].find(c.warnings[w]), std::string::npos) << warnings[w];
        // Every field is accounted for.
        EXPECT_EQ(report.fieldLedger.total(),
                  report.lineLedger.data * (detection.layout->columns.size() - (detection.layout->trailingDelimiter)));
    }
}

}  // namespace
}  // namespace korvane
