#include "core/owned_row.h"
#include "output/csv_writer.h"

#include <cstdlib>
#include <ctime>
#include <optional>

#include <gtest/gtest.h>

#include "datetime/local_time.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_zone.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;
using Cells = std::vector<std::optional<double>>;

// Uses the time zone in force at the moment of the call, so the zone must be set first. The fields
// must form a valid local time, because the result is dereferenced at once.
TimeValue at(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
{
    return *makeLocalTime(DateTimeFields{year, month, day, hour, minute, second});
}

class CsvWriterTest : public ::testing::Test {
protected:
    // UTC without summer time makes the expected dates and hours the same on each machine. This
    // runs before every test of the fixture, so it also replaces a zone that an earlier test
    // chose.
    void SetUp() override { test::ZoneScope::use("UTC0"); }

    void addRow(TimeValue time, const Cells& cells)
    {
        // The row is as long as the list, so a short list gives a short row. Absent cells are
        // skipped instead of being set to a number.
        OwnedRow row(time, cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i])
                row.set(i, *cells[i]);
        }
        table.insertRow(std::move(row));
    }

    // One row at noon with the value 1 for each day.
    void addDays(std::initializer_list<TimeValue> days)
    {
        for (TimeValue day : days)
            addRow(day, {1.0});
    }

    // `log` gathers lines over all saves of a test, so a test that checks one save's lines among
    // several resets it or passes its own MemoryLog to writeCsv.
    bool save(const std::string& path) { return writeCsv(table, path, settings, log); }

    // Saves to "out.csv" in the folder and returns the file's bytes.
    std::string saveText()
    {
        std::string path = folder.file("out.csv");
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a string. Each call saves over the same file.
        EXPECT_TRUE(save(path));
        return test::readBytes(path);
    }

    test::TempFolder folder;
    TimeSeriesTable table;
    SaveSettings settings;
    MemoryLog log;
};

TEST_F(CsvWriterTest, SingleFileWithTheDefaultSettings)
{
    table.labels = {"T1", "T2"};
    addRow(at(2015, 3, 25, 14), {1.5, std::nullopt});
    addRow(at(2015, 3, 25, 14, 1), {-1234.567, 0.125});
    std::string path = folder.file("out.csv");
    EXPECT_TRUE(save(path));
    // The first value has an extra blank before it: 1.5 is padded to " 1.50" and comes out as "
    // 1.50". 0.125 lies exactly between two printable values and rounds to the even digit, 0.12.
    EXPECT_EQ(test::readBytes(path), "Date,Time,T1,T2\r\n"
                                     "03/25/2015,14:00:00,  1.50,-999.00\r\n"
                                     "03/25/2015,14:01:00, -1234.57, 0.12\r\n");
    EXPECT_EQ(log.lines, (Lines{"Starting output to file... ", "Saved data to CSV file '" + path + "'."}));
    EXPECT_EQ(log.selected, 1);
}

// An empty `outputLabels` leaves the table's own labels as the columns; otherwise the list picks
// and orders them.
struct LayoutCase {
    const char* name;
    std::string delimiter;
    bool timeDelimiter;
    int dateFormat;
    Lines outputLabels;
    std::string expected;
};

TEST_F(CsvWriterTest, LineLayouts)
{
    // A template label the table lacks gives an empty field between others, as in "
    // 1.00,,-999.00" for A, X, B. At the end of a line such fields are left out, so B, A, X, Y
    // stops after A's 1.00. Format 12 writes a comma between date and time itself: the header has
    // two names when the delimiter is a comma too, but one name under a semicolon.
    const LayoutCase cases[] = {
        {"time delimiter off", ",", false, 1, {}, "Date Time,A,B\r\n03/25/2015 14:00:00,  1.00,-999.00\r\n"},
        {"semicolon", ";", true, 0, {}, "Date;Time;A;B\r\n25/03/2015;14:00:00;  1.00;-999.00\r\n"},
        {"tab", "\t", true, 4, {}, "Date\tTime\tA\tB\r\n2015/03/25\t14:00:00\t  1.00\t-999.00\r\n"},
        {"empty delimiter", "", true, 1, {}, "Date TimeAB\r\n03/25/2015 14:00:00  1.00-999.00\r\n"},
        // A timestamp written as one field is named as one field.
        {"one-field format", ",", true, 7, {}, "Date Time,A,B\r\n20150325-140000,  1.00,-999.00\r\n"},
        {"two fields under another delimiter", ";", true, 12, {}, "Date Time;A;B\r\n150325, 140000;  1.00;-999.00\r\n"},
        {"iso format", ",", false, 10, {}, "Date Time,A,B\r\n2015-03-25T14:00:00,  1.00,-999.00\r\n"},
        {"two-field format", ",", true, 12, {}, "Date,Time,A,B\r\n150325, 140000,  1.00,-999.00\r\n"},
        {"template with a missing label",
         ",",
         true,
         1,
         {"A", "X", "B"},
         "Date,Time,A,X,B\r\n03/25/2015,14:00:00,  1.00,,-999.00\r\n"},
        {"trailing missing labels",
         ",",
         true,
         1,
         {"B", "A", "X", "Y"},
         "Date,Time,B,A,X,Y\r\n03/25/2015,14:00:00, -999.00, 1.00\r\n"},
        {"template twice and semicolon",
         ";",
         true,
         1,
         {"A", "X", "A"},
         "Date;Time;A;X;A\r\n03/25/2015;14:00:00;  1.00;; 1.00\r\n"},
        {"empty first output label", ",", true, 1, {"", "A"}, "Date,Time,,A\r\n03/25/2015,14:00:00, , 1.00\r\n"},
    };
    table.labels = {"A", "B"};
    addRow(at(2015, 3, 25, 14), {1.0, std::nullopt});
    for (const LayoutCase& c : cases) {
        settings.delimiter = c.delimiter;
        settings.timeDelimiter = c.timeDelimiter;
        settings.dateFormat = dateFormatAt(c.dateFormat).value_or(DateFormat::dayMonthYear);
        table.outputLabels = c.outputLabels;
        EXPECT_EQ(saveText(), c.expected) << c.name;
    }
}

// A delimiter the date format writes inside every timestamp would split the
// timestamps: the save (a single or a split one, as the window starts it) is
// refused before any file is touched.
TEST_F(CsvWriterTest, ADelimiterTheTimestampsAreWrittenWithIsRefused)
{
    struct DelimiterCase {
        std::string delimiter;
        DateFormat format;
        SplitOutput split;
        bool refused;
    };
    const DelimiterCase cases[] = {
        {":", DateFormat::monthDayYear, SplitOutput::none, true},
        {"/", DateFormat::dayMonthYear, SplitOutput::oneDay, true},
        {":", DateFormat::isoWithZone, SplitOutput::none, true},
        {"/", DateFormat::compactColons, SplitOutput::none, false},
        {":", DateFormat::compact, SplitOutput::none, false},
    };
    table.labels = {"A"};
    addRow(at(2015, 3, 25, 14), {1.0});
    for (const DelimiterCase& c : cases) {
        const std::string what = c.delimiter + " with " + std::string(info(c.format).item);
        settings.delimiter = c.delimiter;
        settings.dateFormat = c.format;
        settings.split = c.split;
        const std::string path = folder.write("out.csv", "old\r\n");
        log.lines.clear();
        EXPECT_EQ(save(path), !c.refused) << what;
        if (!c.refused)
            continue;
        EXPECT_EQ(log.lines,
                  Lines{"ERROR: The CSV output cannot be written: the delimiter '" + c.delimiter +
                        "' is written inside every timestamp of the date format " + std::string(info(c.format).item) +
                        ", so the lines could not be read back; choose another delimiter or date "
                        "format.  No data was saved to file."})
            << what;
        EXPECT_EQ(test::readBytes(path), "old\r\n") << what;
        EXPECT_FALSE(std::filesystem::exists(folder.file("out 000000.csv"))) << what;
    }
}

TEST_F(CsvWriterTest, TemplateLabelsTheTableLacksAreNamedInAWarning)
{
    struct Case {
        Lines outputLabels;
        std::string warning;  // empty: none
    };
    // A missing label is counted once however often the template repeats it, as with Flow(l/s. At
    // most ten are named: of twelve, X1 to X10 are listed and the rest become "and 2 more".
    const Case cases[] = {
        {{"A", "B"}, ""},
        {{"A", "Flow(l/s", "B", "Flow(l/s"},
         "The output template names 1 label the table has no column for; their fields are written empty: Flow(l/s"},
        {{"X1", "X2", "X3", "X4", "X5", "X6", "X7", "X8", "X9", "X10", "X11", "X12", "A"},
         "The output template names 12 labels the table has no column for; their fields are written empty: X1, X2, "
         "X3, X4, X5, X6, X7, X8, X9, X10 and 2 more"},
    };
    table.labels = {"A", "B"};
    addRow(at(2015, 3, 25, 14), {1.0, 2.0});
    for (const Case& c : cases) {
        table.outputLabels = c.outputLabels;
        // Without a fresh log the warnings of the case before would be collected again.
        log = MemoryLog();
        EXPECT_TRUE(save(folder.file("out.csv")));
        Lines warnings;
        for (std::size_t i = 0; i < log.lines.size(); ++i)
            if (log.severities[i] == Severity::warning)
                warnings.push_back(log.lines[i]);
        EXPECT_EQ(warnings, c.warning.empty() ? Lines{} : Lines{c.warning}) << c.outputLabels.size();
    }
}

TEST_F(CsvWriterTest, HeaderLabelsAreQuotedWhereTheyMustBeAndOnlyOnce)
{
    // The reader keeps a quoted label's quotes: such a label is a field already.
    table.labels = {"Flow, total", "Q\"t", "\"Kept, as read\"", "B;x"};
    addRow(at(2015, 3, 25, 14), {1.0, 2.0, 3.0, 4.0});
    // A comma inside a label forces quotes and an inner quote is doubled, but B;x stays bare
    // because the semicolon is not the delimiter here. Cutting after the first newline leaves only
    // the header line.
    EXPECT_EQ(saveText().substr(0, saveText().find('\n') + 1),
              "Date,Time,\"Flow, total\",\"Q\"\"t\",\"Kept, as read\",B;x\r\n");
}

TEST_F(CsvWriterTest, RowsShorterOrLongerThanTheLabels)
{
    table.labels = {"A", "B", "C"};
    addRow(at(2015, 3, 25, 1), {1.0});
    addRow(at(2015, 3, 25, 2), {1.0, 2.0, 3.0, 4.0});
    addRow(at(2015, 3, 25, 3), {});
    // A short row is filled with -999.00 up to the number of labels. A value beyond the labels is
    // still written, so the second row has one field more than the header.
    EXPECT_EQ(saveText(), "Date,Time,A,B,C\r\n"
                          "03/25/2015,01:00:00,  1.00,-999.00,-999.00\r\n"
                          "03/25/2015,02:00:00,  1.00, 2.00, 3.00, 4.00\r\n"
                          "03/25/2015,03:00:00, -999.00,-999.00,-999.00\r\n");
    TimeSeriesTable bare;
    bare.insertRow(OwnedRow(at(2015, 3, 25, 1)));
    std::string path = folder.file("bare.csv");
    EXPECT_TRUE(writeCsv(bare, path, settings, log));
    // With neither labels nor values the row still gets one absent value, and the header ends in
    // the delimiter.
    EXPECT_EQ(test::readBytes(path), "Date,Time,\r\n03/25/2015,01:00:00, -999.00\r\n");
}

TEST_F(CsvWriterTest, EmptyTable)
{
    table.labels = {"A"};
    EXPECT_EQ(saveText(), "Date,Time,A\r\n");
    settings.split = splitAt(1).value();
    MemoryLog splitLog;
    // A split save without rows still succeeds but writes nothing, so the folder holds only the
    // out.csv from saveText above.
    EXPECT_TRUE(writeCsv(table, folder.file("split.csv"), settings, splitLog));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"out.csv"}));
    EXPECT_EQ(splitLog.lines, (Lines{"The table has no rows, so no CSV file was written.", "Saved data to CSV files."}));
    EXPECT_EQ(splitLog.severities.front(), Severity::warning);
}

// `split` is an index for splitAt: in these cases 1, 2 and 7 put up to that many days in a file,
// and 8 starts a new file with each month. `files` stands in the order of writing.
struct SplitCase {
    const char* name;
    int split;
    std::vector<TimeValue> days;
    // Each file's name and the dates of its lines.
    std::vector<std::pair<std::string, Lines>> files;
};

TEST_F(CsvWriterTest, SplitFilesAndTheirNames)
{
    // A dated file takes the date of its last day: with two days each, 1 and 2 March go to 150302.
    // Days and months are told apart by the full date: 5 January and 5 February share a day number
    // yet are split, and November and December are split though no row falls on a first.
    const SplitCase cases[] = {
        {"one day each",
         1,
         {at(2015, 3, 25), at(2015, 3, 26), at(2015, 3, 27)},
         {{"out 150325.csv", {"03/25/2015"}}, {"out 150326.csv", {"03/26/2015"}}, {"out 000000.csv", {"03/27/2015"}}}},
        {"two days each",
         2,
         {at(2015, 3, 1), at(2015, 3, 2), at(2015, 3, 3), at(2015, 3, 4), at(2015, 3, 5)},
         {{"out 150302.csv", {"03/01/2015", "03/02/2015"}},
          {"out 150304.csv", {"03/03/2015", "03/04/2015"}},
          {"out 000000.csv", {"03/05/2015"}}}},
        {"same day number a month later",
         1,
         {at(2015, 1, 5), at(2015, 2, 5)},
         {{"out 150105.csv", {"01/05/2015"}}, {"out 000000.csv", {"02/05/2015"}}}},
        {"month, no first of the month",
         8,
         {at(2015, 1, 30), at(2015, 2, 3), at(2015, 2, 4)},
         {{"out 150130.csv", {"01/30/2015"}}, {"out 000000.csv", {"02/03/2015", "02/04/2015"}}}},
        {"months without a reading on the first",
         8,
         {at(2015, 11, 5), at(2015, 12, 5), at(2016, 1, 5)},
         {{"out 151105.csv", {"11/05/2015"}}, {"out 151205.csv", {"12/05/2015"}}, {"out 000000.csv", {"01/05/2016"}}}},
        {"month split on the first",
         8,
         {at(2015, 1, 30), at(2015, 2, 1), at(2015, 2, 2)},
         {{"out 150130.csv", {"01/30/2015"}}, {"out 000000.csv", {"02/01/2015", "02/02/2015"}}}},
        {"month starting on a first",
         8,
         {at(2015, 2, 1), at(2015, 2, 2), at(2015, 3, 1)},
         {{"out 150202.csv", {"02/01/2015", "02/02/2015"}}, {"out 000000.csv", {"03/01/2015"}}}},
        {"seven days", 7, {at(2015, 3, 1), at(2015, 3, 2)}, {{"out 000000.csv", {"03/01/2015", "03/02/2015"}}}},
    };
    for (const SplitCase& c : cases) {
        // Each case gets its own folder, so that names() can be compared as a whole and a stray
        // file fails the case.
        test::TempFolder caseFolder;
        TimeSeriesTable days;
        days.labels = {"A"};
        for (TimeValue day : c.days) {
            OwnedRow row(day, 1);
            row.set(0, 1.0);
            days.insertRow(std::move(row));
            // A second row later that day stays in the same file.
            OwnedRow later(day + 3600, 1);
            later.set(0, 2.0);
            days.insertRow(std::move(later));
        }
        settings.split = splitAt(c.split).value();
        MemoryLog splitLog;
        EXPECT_TRUE(writeCsv(days, caseFolder.file("out.csv"), settings, splitLog)) << c.name;
        std::set<std::string> expectedNames;
        Lines expectedLog;
        for (const auto& [name, dates] : c.files) {
            expectedNames.insert(name);
            std::string expected = "Date,Time,A\r\n";
            for (const std::string& date : dates)
                expected += date + ",12:00:00,  1.00\r\n" + date + ",13:00:00,  2.00\r\n";
            EXPECT_EQ(test::readBytes(caseFolder.file(name)), expected) << c.name << " " << name;
            // Only a file closed by a split logs a line of its own; the last one is covered by the
            // closing message.
            if (name != "out 000000.csv")
                expectedLog.push_back("Data output to file " + caseFolder.file(name));
        }
        expectedLog.push_back("Saved data to CSV files.");
        EXPECT_EQ(caseFolder.names(), expectedNames) << c.name;
        EXPECT_EQ(splitLog.lines, expectedLog) << c.name;
        EXPECT_EQ(splitLog.selected, static_cast<int>(splitLog.lines.size()) - 1);
    }
}

TEST_F(CsvWriterTest, WriteDateFromMapsTheDays)
{
    // Days map to the day after the start date, then onwards: 1, 2 and 3 March
    // become 30 January, 31 January and 1 February.
    table.labels = {"A"};
    addDays({at(2015, 3, 1), at(2015, 3, 2), at(2015, 3, 3)});
    settings.writeDateFrom = true;
    settings.writeStartDate = at(2015, 1, 29, 8);
    settings.split = splitAt(8).value();
    EXPECT_TRUE(save(folder.file("run.csv")));
    // The split follows the mapped days, so a new file starts at 1 February although all three
    // rows are in March. The first name keeps the rows' own last date, 150302; the last name takes
    // its mapped date, 150201, in place of 000000.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"run 150302.csv", "run 150201.csv"}));
    // The written timestamps stay the rows' own.
    EXPECT_EQ(test::readBytes(folder.file("run 150201.csv")), "Date,Time,A\r\n03/03/2015,12:00:00,  1.00\r\n");
}

TEST_F(CsvWriterTest, ALastSplitFileNamedAsAnEarlierOneKeepsBoth)
{
    // 14 and 15 January map to 13 and 14 January: the last file's mapped
    // name is the first file's own.
    table.labels = {"A"};
    addDays({at(2021, 1, 14), at(2021, 1, 15)});
    settings.writeDateFrom = true;
    settings.writeStartDate = at(2021, 1, 12, 8);
    settings.split = splitAt(1).value();
    // The save returns false although no row is lost: the last file goes to S01 instead of
    // replacing 210114.
    EXPECT_FALSE(save(folder.file("f.csv")));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"f 210114.csv", "f S01.csv"}));
    EXPECT_EQ(test::readBytes(folder.file("f 210114.csv")), "Date,Time,A\r\n01/14/2021,12:00:00,  1.00\r\n");
    EXPECT_EQ(test::readBytes(folder.file("f S01.csv")), "Date,Time,A\r\n01/15/2021,12:00:00,  1.00\r\n");
    EXPECT_EQ(log.lines.back(), "ERROR: The last CSV output file would be named '" + folder.file("f 210114.csv") +
                                    "', as a file this save wrote before; its rows were saved as '" +
                                    folder.file("f S01.csv") + "'.");
}

TEST_F(CsvWriterTest, RowsKeptUnderTheWorkingNameReplaceALinkThereNotWhatItNames)
{
    table.labels = {"A"};
    addDays({at(2021, 1, 14), at(2021, 1, 15)});
    settings.writeDateFrom = true;
    settings.writeStartDate = at(2021, 1, 12, 8);
    settings.split = splitAt(1).value();
    folder.write("elsewhere.csv", "kept\r\n");
    std::filesystem::create_symlink("elsewhere.csv", folder.file("f S01.csv"));
    EXPECT_FALSE(save(folder.file("f.csv")));
    EXPECT_EQ(test::readBytes(folder.file("elsewhere.csv")), "kept\r\n");
    EXPECT_FALSE(std::filesystem::is_symlink(folder.file("f S01.csv")));
    EXPECT_EQ(test::readBytes(folder.file("f S01.csv")), "Date,Time,A\r\n01/15/2021,12:00:00,  1.00\r\n");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"f 210114.csv", "f S01.csv", "elsewhere.csv"}));
}

TEST_F(CsvWriterTest, DatesACenturyApartNameEveryFileOfTheSaveWithItsWholeYear)
{
    // 1 January 1990 and 1 January 2090 would both be "out 900101.csv".
    table.labels = {"A"};
    addDays({at(1990, 1, 1), at(2090, 1, 1), at(2090, 1, 2)});
    settings.split = splitAt(1).value();
    EXPECT_TRUE(save(folder.file("out.csv")));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"out 19900101.csv", "out 20900101.csv", "out 000000.csv"}));
    EXPECT_EQ(test::readBytes(folder.file("out 19900101.csv")), "Date,Time,A\r\n01/01/1990,12:00:00,  1.00\r\n");
    EXPECT_EQ(test::readBytes(folder.file("out 20900101.csv")), "Date,Time,A\r\n01/01/2090,12:00:00,  1.00\r\n");
    const Lines expected{"Files of this save dated a century apart would both be named '" +
                             folder.file("out 900101.csv") +
                             "'; every file of this save is named with a four-digit year.",
                         "Data output to file " + folder.file("out 19900101.csv"),
                         "Data output to file " + folder.file("out 20900101.csv"), "Saved data to CSV files."};
    EXPECT_EQ(log.lines, expected);

    // A save whose names do not collide keeps two-digit years, even for dates a century apart.
    test::TempFolder apart;
    TimeSeriesTable other;
    other.labels = {"A"};
    for (TimeValue day : {at(1990, 1, 1), at(2090, 1, 2), at(2090, 1, 3)}) {
        OwnedRow row(day, 1);
        row.set(0, 1.0);
        other.insertRow(std::move(row));
    }
    MemoryLog otherLog;
    EXPECT_TRUE(writeCsv(other, apart.file("out.csv"), settings, otherLog));
    EXPECT_EQ(apart.names(), (std::set<std::string>{"out 900101.csv", "out 900102.csv", "out 000000.csv"}));
}

TEST_F(CsvWriterTest, SplitDateThatCannotBeFormedStopsTheSave)
{
    table.labels = {"A"};
    addDays({at(2015, 3, 1), at(2015, 3, 2)});
    settings.writeDateFrom = true;
    // Ten days before the start of 1970, so the two days map to 23 and 24 December 1969.
    settings.writeStartDate = -10 * 86400;
    std::string path = folder.file("out.csv");
    EXPECT_FALSE(save(path));
    EXPECT_EQ(log.lines.back().rfind("ERROR", 0), 0u);
    EXPECT_EQ(log.selected, static_cast<int>(log.lines.size()) - 1);
    EXPECT_EQ(folder.names(), (std::set<std::string>{})) << "a file not written whole is not saved";
}

TEST_F(CsvWriterTest, SplitNamesKeepTheChosenFolder)
{
    table.labels = {"A"};
    addDays({at(2015, 3, 25), at(2015, 3, 26)});
    settings.split = splitAt(1).value();
    // Neither the dot in the folder's name nor the leading dot of .hidden may be taken for the
    // start of an extension: the date belongs at the end of "plain" and ".hidden", and before
    // ".csv" in run.csv.
    std::filesystem::create_directories(folder.path() / "data.v2");
    EXPECT_TRUE(save(folder.file("data.v2/run.csv")));
    EXPECT_TRUE(save(folder.file("data.v2/plain")));
    EXPECT_TRUE(save(folder.file("data.v2/.hidden")));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"data.v2"}));
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "data.v2"))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"run 150325.csv", "run 000000.csv", "plain 150325", "plain 000000",
                                            ".hidden 150325", ".hidden 000000"}));
}

TEST_F(CsvWriterTest, AnExistingDatedFileIsReplaced)
{
    table.labels = {"A"};
    addDays({at(2015, 3, 25), at(2015, 3, 26)});
    settings.split = splitAt(1).value();
    // The old content is longer than the new, so writing over it without cutting it short would
    // leave a tail that the full comparison finds.
    folder.write("out 150325.csv", "old data that is longer than the new file's data, much longer\r\n");
    folder.write("out 000000.csv", "old");
    EXPECT_TRUE(save(folder.file("out.csv")));
    EXPECT_EQ(test::readBytes(folder.file("out 150325.csv")), "Date,Time,A\r\n03/25/2015,12:00:00,  1.00\r\n");
    EXPECT_EQ(test::readBytes(folder.file("out 000000.csv")), "Date,Time,A\r\n03/26/2015,12:00:00,  1.00\r\n");
}

TEST_F(CsvWriterTest, OpenFailuresSaveNothing)
{
    table.labels = {"A"};
    addDays({at(2015, 3, 25)});
    // A plain file in the place of a folder makes the opening fail. Single and split saves must
    // log the same two lines, with the path as given and no date in it.
    std::string blocker = folder.write("somefile", "x");
    for (int split : {0, 1}) {
        settings.split = splitAt(split).value();
        MemoryLog failLog;
        EXPECT_FALSE(writeCsv(table, blocker + "/sub.csv", settings, failLog));
        EXPECT_EQ(failLog.lines,
                  (Lines{"ERROR: Problem encountered opening CSV output file.  No data was saved to file.",
                         "   " + blocker + "/sub.csv: Not a directory"}));
        EXPECT_EQ(failLog.selected, 1);
    }
    // No name, or a name that a NUL would cut short, opens nothing.
    for (std::string path : {std::string(), folder.file("out.csv") + std::string(1, '\0') + "x"}) {
        // A std::string keeps the NUL, but a C file call would stop there and open out.csv; the
        // folder listing at the end shows that no such file was made.
        MemoryLog failLog;
        EXPECT_FALSE(writeCsv(table, path, settings, failLog));
        EXPECT_EQ(failLog.lines.size(), 1u);
    }
    EXPECT_EQ(folder.names(), (std::set<std::string>{"somefile"}));
}

TEST_F(CsvWriterTest, FullDiskIsReportedNotSaved)
{
    table.labels = {"A", "B"};
    for (int i = 0; i < 3; ++i)
        addRow(at(2015, 3, 25) + i * 60, {1.0, 2.0});
    // On Linux /dev/full can be opened, but writing to it fails as on a full disk. Three rows may
    // fit in an output buffer, so that the failure shows only on flushing, while 30000 rows can
    // meet it during the writing.
    for (int rows : {3, 30000}) {
        for (int i = 3; i < rows; ++i)
            addRow(at(2015, 3, 25) + i * 60, {1.0, 2.0});
        MemoryLog fullLog;
        EXPECT_FALSE(writeCsv(table, "/dev/full", settings, fullLog)) << rows;
        ASSERT_FALSE(fullLog.lines.empty());
        EXPECT_EQ(fullLog.lines.back().rfind("ERROR", 0), 0u) << fullLog.lines.back();
        EXPECT_EQ(fullLog.selected, static_cast<int>(fullLog.lines.size()) - 1);
        for (const std::string& line : fullLog.lines)
            EXPECT_EQ(line.find("Saved"), std::string::npos);
    }
}

TEST_F(CsvWriterTest, ADatedNameThatCannotBeTakenStopsTheSaveAndLeavesNoStrayFile)
{
    table.labels = {"A"};
    addDays({at(2015, 3, 25), at(2015, 3, 26)});
    settings.split = splitAt(1).value();
    // A non-empty folder under the dated name cannot be replaced by a file.
    std::filesystem::create_directories(folder.path() / "out 150325.csv" / "inside");
    EXPECT_FALSE(save(folder.file("out.csv")));
    EXPECT_EQ(log.lines.back().rfind(
                  "ERROR: Problem encountered writing CSV output file '" + folder.file("out 150325.csv") + "'", 0),
              0u)
        << log.lines.back();
    // The save stops at the first dated file: neither a 000000 file for the second day nor a
    // partly written one is left beside the folder.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"out 150325.csv"}));
}

TEST_F(CsvWriterTest, AFailedSaveKeepsTheOldFileAndItsPermissions)
{
    table.labels = {"A", "B"};
    for (int i = 0; i < 30000; ++i)
        addRow(at(2015, 3, 25) + i * 60, {1.0, 2.0});
    const std::string path = folder.write("out.csv", "the old content\r\n");
    // A new file commonly gets a different mode from this one, so a save that replaced the file
    // without carrying its mode over would be noticed.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    EXPECT_TRUE(save(path));
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
    EXPECT_EQ(test::readBytes(path).substr(0, 15), "Date,Time,A,B\r\n");

    // Through a link, the file it points to is written; the link stays a link.
    const std::string link = folder.file("link.csv");
    std::filesystem::create_symlink(path, link);
    EXPECT_TRUE(save(link));
    // Renaming a finished file onto the link's own path would have turned the link into a plain
    // file.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"out.csv", "link.csv"}));
}

TEST_F(CsvWriterTest, OverlongNamesAreRefusedOrCut)
{
    table.labels = {"A"};
    addDays({at(2015, 3, 25)});
    std::string longName = folder.file(std::string(240, 'n') + ".csv");
    settings.split = splitAt(1).value();
    // Each name stays under the usual limit of 255 bytes, and the folder is created below, so what
    // the split save refuses is the length of the whole path, over 400 characters.
    std::string deep = folder.file(std::string(200, 'd')) + "/" + std::string(200, 'n') + ".csv";
    std::filesystem::create_directories(folder.file(std::string(200, 'd')));
    EXPECT_FALSE(save(deep));
    EXPECT_EQ(log.lines.back(), "ERROR: CSV output file name is too long.  No data was saved to file.");
    settings.split = splitAt(0).value();
    MemoryLog singleLog;
    EXPECT_TRUE(writeCsv(table, deep, settings, singleLog));
    // The path alone is longer than 309 characters, so the single save accepts it but the message
    // shows it cut short.
    EXPECT_EQ(singleLog.lines.back().size(), 309u);
    EXPECT_EQ(singleLog.lines.back().rfind("Saved data to CSV file '", 0), 0u);
}

TEST_F(CsvWriterTest, DaylightSavingDaysAreCountedByTheCalendar)
{
    test::ZoneScope::use("CET-1CEST,M3.5.0,M10.5.0/3");
    table.labels = {"A"};
    // 25 October 2015 has 25 hours; its late row must still start a new day.
    addDays({at(2015, 10, 24, 23, 30), at(2015, 10, 25, 23, 30), at(2015, 10, 26, 0, 30)});
    // The later rows lie 25 and 26 hours after the first. Blocks of 24 hours counted from the
    // first row would put both in one file.
    settings.split = splitAt(1).value();
    EXPECT_TRUE(save(folder.file("out.csv")));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"out 151024.csv", "out 151025.csv", "out 000000.csv"}));
    EXPECT_EQ(test::readBytes(folder.file("out 151025.csv")), "Date,Time,A\r\n10/25/2015,23:30:00,  1.00\r\n");
}

}  // namespace
}  // namespace korvane
