#include "input/data_file_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "reader_test_support.h"

// Fields as a user sees them: whitespace-aligned columns with blank cells,
// quoted fields that hold line ends, and label rows written again inside the
// data. Every reading stands under its label, or the log names it.

namespace korvane {
namespace {

using Lines = std::vector<std::string>;
// One row of the table: its time (UTC) and each column's value, NaN for absent.
struct Row {
    TimeValue time;
    std::vector<double> values;
};
constexpr double none = std::numeric_limits<double>::quiet_NaN();

TimeValue at(int day, int hour, int minute)
{
    return testing::localTime(2021, 3, day, hour, minute, 0);
}

struct Case {
    const char* name;
    std::string content;
    Lines labels;
    std::vector<Row> rows;            // every row of the table, in order
    Lines logged;                     // lines of the log that hold these texts
    Severity worst = Severity::info;  // the most severe line of the log
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> all{
        {"whitespace-aligned columns with blank cells",
         "Date       Time      Temp   RH     Wind\n"
         "2021-03-14 10:00:00  12.1   45.0   3.2\n"
         "2021-03-14 10:10:00         44.8   3.5\n"
         "2021-03-14 10:20:00  12.5          3.1\n"
         "2021-03-14 10:30:00  12.7   44.1   2.9\n",
         {"Temp", "RH", "Wind"},
         {{at(14, 10, 0), {12.1, 45.0, 3.2}},
          {at(14, 10, 10), {none, 44.8, 3.5}},
          {at(14, 10, 20), {12.5, none, 3.1}},
          {at(14, 10, 30), {12.7, 44.1, 2.9}}},
         {"columns by position: characters 1-10, 12-19, 22-25, 29-32, 36-38"}},
        {"whitespace-aligned with a preamble, labels of two words, a units row, blank cells, text across two "
         "columns, a line wider than the columns and a comment line after the data",
         "Station: North Mast\n"
         "Logger: WX-200  Serial 4711\n"
         "\n"
         "Date       Time      Air Temp  Rel Hum  Wind Spd\n"
         "                     [\xC2\xB0"
         "C]      [%]      [m/s]\n"
         "2021-03-14 10:00:00     12.1     45.0      3.2\n"
         "2021-03-14 10:10:00              44.8      3.5\n"
         "2021-03-14 10:20:00     12.5               3.1\n"
         "2021-03-14 10:30:00    -12.7     44.1\n"
         "2021-03-14 10:40:00     12.9     43.0      2.8\n"
         "2021-03-14 10:50:00     13.0  power loss  1.0\n"
         "2021-03-14 11:00:00     13.1     42.0      2.7   99.9\n"
         "# end of log\n",
         {"Air Temp", "Rel Hum", "Wind Spd"},
         {{at(14, 10, 0), {12.1, 45.0, 3.2}},
          {at(14, 10, 10), {none, 44.8, 3.5}},
          {at(14, 10, 20), {12.5, none, 3.1}},
          {at(14, 10, 30), {-12.7, 44.1, none}},
          {at(14, 10, 40), {12.9, 43.0, 2.8}},
          {at(14, 11, 0), {13.1, 42.0, 2.7}}},
         {"Line 11 holds fields that stand across the file's columns; it was read past",
          "1 number stood in fields beyond the file's 5 columns, on 1 line (the first is line 12)",
          "1 with fields that stand across the file's columns"},
         Severity::warning},
        {"whitespace-aligned with a blank first column and tabs in the padding",
         "No   Date       Time            Level\n"
         "1    2021-03-14 10:00:00         1.50\n"
         "     2021-03-14 10:10:00         1.52\n"
         "3    2021-03-14 10:20:00\t1.55\n"
         "4    2021-03-14 10:30:00         1.60\n",
         {"No", "Level"},
         {{at(14, 10, 0), {1, 1.50}},
          {at(14, 10, 10), {none, 1.52}},
          {at(14, 10, 20), {3, 1.55}},
          {at(14, 10, 30), {4, 1.60}}},
         {}},
        {"tabs between the fields keep their empty fields",
         "Date\tTime\tA\tB\tC\n2021-03-14\t10:00:00\t1\t\t3\n2021-03-14\t10:10:00\t\t5\t6\n2021-03-14\t10:20:"
         "00\t7\t8\t\n",
         {"A", "B", "C"},
         {{at(14, 10, 0), {1, none, 3}}, {at(14, 10, 10), {none, 5, 6}}, {at(14, 10, 20), {7, 8, none}}},
         {}},
        {"quoted labels and a comment that hold line ends",
         "\"Date/Time\",\"Temp\n[C]\",\"Comment\",\"RH\n[%]\"\n"
         "\"2021-03-14 10:00:00\",\"12.1\",\"ok\",\"45.0\"\n"
         "\"2021-03-14 10:10:00\",\"12.4\",\"door opened\nclosed again\",\"44.8\"\n"
         "\"2021-03-14 10:20:00\",\"12.9\",\"\",\"44.1\"\n"
         "\"2021-03-14 10:30:00\",\"13.0\",\"ok\",\"43.9\"\n",
         {"Temp [C]", "RH [%]"},
         {{at(14, 10, 0), {12.1, 45.0}},
          {at(14, 10, 10), {12.4, 44.8}},
          {at(14, 10, 20), {12.9, 44.1}},
          {at(14, 10, 30), {13.0, 43.9}}},
         {"labels on lines 1-3, data from line 4"}},
        {"a quoted header over lines with semicolons, a decimal comma, CR LF and a comment of three lines",
         "Logger;K-12\r\n"
         "\"Datum/Zeit\";\"Temp\r\n[\xC2\xB0"
         "C]\";\"Bemerkung\";\"RF\r\n[%]\"\r\n"
         "\"14.03.2021 10:00:00\";\"12,1\";\"gut\";\"45,0\"\r\n"
         "\"14.03.2021 10:10:00\";\"12,4\";\"T\xC3\xBCr offen\r\nwieder\r\nzu\";\"44,8\"\r\n"
         "\"14.03.2021 10:20:00\";\"-0,5\";\"\";\"44,1\"\r\n"
         "\"14.03.2021 10:30:00\";\"13,0\";\"gut\";\"43,9\"\r\n",
         {"Temp [\xC2\xB0"
          "C]",
          "RF [%]"},
         {{at(14, 10, 0), {12.1, 45.0}},
          {at(14, 10, 10), {12.4, 44.8}},
          {at(14, 10, 20), {-0.5, 44.1}},
          {at(14, 10, 30), {13.0, 43.9}}},
         {"labels on lines 2-4, data from line 5"}},
        {"a quote never closed is read past, and the lines after it on their own",
         "Logger 7\n"
         "Time,T,Note\n"
         "2021-03-14 10:00:00,1.5,ok\n"
         "2021-03-14 10:10:00,1.6,\"cable cut\n"
         "2021-03-14 10:20:00,1.7,ok\n"
         "2021-03-14 10:30:00,1.8,ok\n"
         "2021-03-14 10:40:00,1.9,ok\n"
         "2021-03-14 10:50:00,2.0,ok\n"
         "2021-03-14 11:00:00,2.1,ok\n"
         "2021-03-14 11:10:00,2.2,ok\n"
         "2021-03-14 11:20:00,2.3,ok\n"
         "2021-03-14 11:30:00,2.4,ok\n",
         {"T"},
         {{at(14, 10, 0), {1.5}},
          {at(14, 10, 20), {1.7}},
          {at(14, 10, 30), {1.8}},
          {at(14, 10, 40), {1.9}},
          {at(14, 10, 50), {2.0}},
          {at(14, 11, 0), {2.1}},
          {at(14, 11, 10), {2.2}},
          {at(14, 11, 20), {2.3}},
          {at(14, 11, 30), {2.4}}},
         {"Line 4 opens a quoted field that is not closed within 8 lines; it was read past"},
         Severity::warning},
        {"a quote left open at the end of the file",
         "Logger 7\nTime,T,Note\n2021-03-14 10:00:00,1.5,ok\n2021-03-14 10:10:00,1.6,\"cable\ncut\n",
         {"T"},
         {{at(14, 10, 0), {1.5}}},
         {"Line 4 opens a quoted field that the lines after it do not close; it was read past with the 1 line "
          "after it"},
         Severity::warning},
        {"a label row in the data with the columns in another order (a plain file)",
         "Time,Temp,RH,Batt\n"
         "2021-03-14 10:00:00,12.1,45.0,3.2\n"
         "2021-03-14 10:10:00,12.2,45.1,3.2\n"
         "Time,RH,Temp,Batt\n"
         "2021-03-14 10:20:00,46.0,12.5,3.1\n"
         "2021-03-14 10:30:00,46.1,12.6,3.1\n",
         {"Temp", "RH", "Batt"},
         {{at(14, 10, 0), {12.1, 45.0, 3.2}},
          {at(14, 10, 10), {12.2, 45.1, 3.2}},
          {at(14, 10, 20), {12.5, 46.0, 3.1}},
          {at(14, 10, 30), {12.6, 46.1, 3.1}}},
         {"Line 4 names the columns again in another order; the readings after it are taken under the labels it "
          "names: Time,RH,Temp,Batt"},
         Severity::note},
        {"label rows in the data: another order, then the first order again (a preamble, semicolons, a decimal "
         "comma, a quoted row)",
         "Logger;K-12\n"
         "Zeit;Temp;RF;Batt\n"
         "14.03.2021 10:00:00;12,1;45,0;3,2\n"
         "Zeit;RF;Temp;Batt\n"
         "14.03.2021 10:10:00;46,0;12,5;3,1\n"
         "\"Zeit\";\"Temp\";\"RF\";\"Batt\"\n"
         "14.03.2021 10:20:00;12,6;46,1;3,1\n",
         {"Temp", "RF", "Batt"},
         {{at(14, 10, 0), {12.1, 45.0, 3.2}}, {at(14, 10, 10), {12.5, 46.0, 3.1}}, {at(14, 10, 20), {12.6, 46.1, 3.1}}},
         {"Line 4 names the columns again in another order",
          "Line 6 names the columns again in the label row's order; the readings after it are taken under those "
          "labels."},
         Severity::warning},
    };
    return all;
}

class FieldsAsSeen : public ::testing::Test {
protected:
    void SetUp() override { test::ZoneScope::use("UTC"); }

    ReadReport read(const std::string& content, unsigned threads = 1)
    {
        ReadSettings settings;
        settings.interval = Interval::none;
        settings.threads = threads;
        return readDataFile(files.write("logger.txt", content), table, fileReadSettings(settings), ReadControl{}, log);
    }

    test::TempFolder files;
    TimeSeriesTable table;
    MemoryLog log;
};

TEST_F(FieldsAsSeen, EveryReadingStandsUnderItsLabelOrIsNamed)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        table = TimeSeriesTable{};
        log = MemoryLog{};
        const ReadReport report = read(c.content);
        ASSERT_EQ(report.result, ReadResult::finished);
        EXPECT_EQ(table.labels, c.labels);
        std::vector<Row> rows;
        for (std::size_t i = 0; i < table.rowCount(); ++i) {
            const DataRow& row = table.row(i);
            Row seen{row.time, {}};
            for (std::size_t k = 0; k < table.labelCount(); ++k)
                seen.values.push_back(k < row.size() && row.present(k) ? row.value(k) : none);
            rows.push_back(std::move(seen));
        }
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r].time, c.rows[r].time) << "row " << r;
            ASSERT_EQ(rows[r].values.size(), c.rows[r].values.size()) << "row " << r;
            for (std::size_t k = 0; k < rows[r].values.size(); ++k) {
                const double want = c.rows[r].values[k];
                const double got = rows[r].values[k];
                EXPECT_TRUE(std::isnan(want) ? std::isnan(got) : got == want)
                    << "row " << r << " column " << k << ": " << got << " for " << want;
            }
        }
        for (const std::string& text : c.logged)
            EXPECT_TRUE(std::any_of(report.messages.begin(), report.messages.end(), [&](const LogLine& line) {
                return line.text.find(text) != std::string::npos;
            })) << text;
        Severity worst = Severity::info;
        for (const LogLine& line : report.messages)
            worst = std::max(worst, line.severity);
        EXPECT_EQ(worst, c.worst);
    }
}

std::string twoDigits(int v)
{
    return (v < 10 ? "0" : "") + std::to_string(v);
}

// 2021-03-14 plus `minutes`, as "2021-03-DD hh:mm:00".
std::string stamp(int minutes)
{
    return "2021-03-" + twoDigits(14 + minutes / 1440) + " " + twoDigits(minutes / 60 % 24) + ":" +
           twoDigits(minutes % 60) + ":00";
}

std::string number(int tenths)
{
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Far into a file (past the first 64 KiB the layout is found from) and
// across the blocks the read is cut into: quoted comments over two and three
// lines of varying length, label rows in another order and with other names,
// blank cells under whitespace-aligned columns. The table is the same on any
// number of threads.
TEST_F(FieldsAsSeen, FarPastTheSampleAndAcrossBlocksOnAnyNumberOfThreads)
{
    constexpr int lines = 12000;
    std::string quoted = "\"Time\",\"T\",\"Note\",\"RH\"\n";
    std::string aligned = "Date       Time          T      RH\n";
    for (int i = 0; i < lines; ++i) {
        if (i == 9000)
            quoted += "Time,RH,Note,T\n";
        if (i == 11000)
            quoted += "Time,T,Note,Wind\n";
        const std::string note =
            i % 7 == 3    ? "door opened" + std::string(static_cast<std::size_t>(i % 13), '.') + "\nclosed again"
            : i % 11 == 5 ? "three\nline\nnote"
                          : "ok";
        const bool swapped = i >= 9000 && i < 11000;
        const std::string t = number(100 + i % 300);
        const std::string rh = number(400 + i % 500);
        quoted +=
            "\"" + stamp(i) + "\",\"" + (swapped ? rh : t) + "\",\"" + note + "\",\"" + (swapped ? t : rh) + "\"\n";
        // Blank cells only far past the sample.
        const bool blankT = i > 6000 && i % 5 == 0;
        const bool blankRh = i > 6000 && i % 5 == 1;
        std::string cellT = blankT ? "" : t;
        std::string cellRh = blankRh ? "" : rh;
        aligned +=
            stamp(i) + std::string(8 - cellT.size(), ' ') + cellT + std::string(7 - cellRh.size(), ' ') + cellRh + "\n";
    }
    for (const std::string* content : {&quoted, &aligned}) {
        std::vector<std::vector<double>> first;
        for (unsigned threads : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, " + (content == &quoted ? "quoted" : "aligned"));
            table = TimeSeriesTable{};
            log = MemoryLog{};
            const ReadReport report = read(*content, threads);
            ASSERT_EQ(report.result, ReadResult::finished);
            ASSERT_EQ(table.labels, (Lines{"T", "RH"}));
            ASSERT_EQ(table.rowCount(), static_cast<std::size_t>(lines));
            std::vector<std::vector<double>> values;
            for (int i = 0; i < lines; ++i) {
                const DataRow& row = table.row(static_cast<std::size_t>(i));
                values.push_back({row.present(0) ? row.value(0) : none, row.present(1) ? row.value(1) : none});
                const double t = (100 + i % 300) / 10.0;
                const double rh = (400 + i % 500) / 10.0;
                const bool blankT = content == &aligned && i > 6000 && i % 5 == 0;
                const bool blankRh = content == &aligned && i > 6000 && i % 5 == 1;
                EXPECT_TRUE(blankT ? !row.present(0) : row.present(0) && row.value(0) == t) << "line " << i;
                EXPECT_TRUE(blankRh ? !row.present(1) : row.present(1) && row.value(1) == rh) << "line " << i;
            }
            if (first.empty())
                first = values;
            const bool same = values.size() == first.size() &&
                              std::equal(values.begin(), values.end(), first.begin(), [](const auto& a, const auto& b) {
                                  return std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) {
                                      return (std::isnan(x) && std::isnan(y)) || x == y;
                                  });
                              });
            EXPECT_TRUE(same);
            if (content == &quoted) {
                EXPECT_EQ(report.lineLedger.data, static_cast<std::uint64_t>(lines));
                EXPECT_GT(report.lineLedger.continued, 2000u);
                EXPECT_EQ(report.readPast.labelRows, 2u);
                const auto holds = [&](std::string_view text, Severity severity) {
                    return std::any_of(report.messages.begin(), report.messages.end(), [&](const LogLine& line) {
                        return line.severity == severity && line.text.find(text) != std::string::npos;
                    });
                };
                EXPECT_TRUE(holds("names the columns again in another order", Severity::note));
                EXPECT_TRUE(holds("names other columns than the label row on line 1", Severity::warning));
            } else {
                EXPECT_EQ(report.fieldLedger.blank, 2399u);
            }
        }
    }
}

}  // namespace
}  // namespace korvane
