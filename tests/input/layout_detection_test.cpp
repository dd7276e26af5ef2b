#include "core/option_ref.h"
#include "input/layout/detect_layout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "input/fields/field_splitter.h"
#include "input/layout/layout_sample.h"
#include "input/layout/layout_text.h"

namespace korvane {
namespace {

std::string layoutFixture(std::string_view name)
{
    return std::string(KORVANE_TEST_DATA) + "/layouts/" + std::string(name);
}

// Opened as binary, so that line ends, NUL bytes and byte-order marks arrive unchanged. A file
// that cannot be opened gives an empty string and no error, which is why the catalogue test first
// asserts that it got some bytes.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// GoogleTest finds the PrintTo functions through the namespace of the printed type. In the unnamed
// namespace that lookup would miss them, so it is closed before them and opened again after.
void PrintTo(const LayoutRefusal& refusal, std::ostream* out)
{
    *out << '"' << refusal.message() << '"';
}

// Prints in the form of the .layout files, so a failed comparison can be held against the
// fixture's file line by line.
void PrintTo(const FileLayout& layout, std::ostream* out)
{
    *out << "\n" << layoutText(layout);
}

void PrintTo(const LogLine& line, std::ostream* out)
{
    *out << static_cast<int>(line.severity) << ": " << line.text;
}

namespace {

// Detection on a whole file as the reader hands it over: the first 64 KiB, and the last 64 KiB of a longer file.
LayoutDetection detect(std::string_view bytes, std::string_view name,
                       std::optional<DateFormat> format = DateFormat::monthDayYear, LayoutHints hints = {})
{
    LayoutSample sample;
    sample.head = bytes.substr(0, layoutSampleBytes);
    sample.headIsWholeFile = bytes.size() <= layoutSampleBytes;
    // A file between one and two samples long has head and tail overlap: with 100 KiB the tail
    // starts at 36 KiB, so some lines are seen twice.
    if (!sample.headIsWholeFile)
        sample.tail = bytes.substr(bytes.size() - layoutSampleBytes);
    sample.fileName = name;
    sample.selectedFormat = format;
    sample.hints = std::move(hints);
    return detectLayout(sample);
}

// The layout a fixture's .layout file holds.
FileLayout expectedLayout(std::string_view fixture)
{
    // Cuts at the last dot, so units-row.csv and tab.txt lead to units-row.layout and tab.layout.
    // Two fixtures that differ in their extension alone would therefore share one expected layout.
    const std::string name(fixture);
    const std::string path = layoutFixture(name.substr(0, name.rfind('.')) + ".layout");
    const LayoutTextParse parse = parseLayoutText(readFile(path));
    // An ASSERT cannot stand in a function that returns a value. The failure is recorded here and
    // a blank layout handed back, so the caller can go on to its own comparison.
    EXPECT_TRUE(parse.layout) << path << ": " << parse.error;
    return parse.layout.value_or(FileLayout{});
}

// What a case leaves out is expected to be absent, not ignored: without notes the detection must
// give none, and without formatFound no format search may have run.
struct TraitCase {
    std::string fixture;
    std::vector<LogLine> notes = {};
    std::string formatFound = {};  // the last line of a plain format search, if one runs
};

LogLine warning(std::string text)
{
    return {Severity::warning, std::move(text)};
}

// Has to stand above traitCases, which copies it: globals of one source file are initialised from
// top to bottom.
const std::string isoFound = "NOTE- find matching time format in format # 11";

// One fixture per trait of real loggers' exports; each .layout file beside it
// holds the layout it must be read with.
const std::vector<TraitCase> traitCases{
    // text
    {"utf8-bom.csv", {}, isoFound},
    {"latin1.csv"},
    {"utf16le.csv", {}, isoFound},
    {"utf16be.csv", {}, isoFound},
    {"cr-line-ends.csv", {}, isoFound},
    {"mixed-line-ends.csv"},
    // lines before the labels
    {"title-line.csv"},
    {"key-value-preamble.csv"},
    {"bracketed-sections.csv"},
    {"tab-tree-preamble.txt"},
    {"backslash-sections.txt"},
    {"report-preamble.csv", {warning("2 lines above line 23 read as timestamps too; they are read past")}},
    {"blank-lines-preamble.csv"},
    {"environment-line.dat"},
    // rows between labels and data
    {"units-row.csv"},
    {"units-row-bracketed.txt"},
    {"metadata-block.csv"},
    {"separator-rows.csv"},
    {"stacked-labels.txt"},
    // fields
    {"semicolon.csv", {}, isoFound},
    {"tab.txt", {}, isoFound},
    {"whitespace-aligned.txt"},
    {"whitespace-blank-cells.txt"},
    {"quoted-line-ends.csv"},
    {"trailing-delimiter.csv", {}, isoFound},
    {"quoted-fields.csv"},
    {"decimal-comma.csv"},
    {"leading-point.csv", {}, isoFound},
    {"padding.csv", {}, isoFound},
    {"missing-values.csv"},
    {"text-columns.csv", {}, isoFound},
    {"unit-columns.txt", {}, isoFound},
    {"units-in-cells.csv", {}, isoFound},
    {"counter-before-timestamp.csv"},
    {"channel-letter-before-timestamp.csv"},
    {"record-column.csv", {}, isoFound},
    // the timestamp
    {"iso-datetime.csv", {}, isoFound},
    {"date-time-two-fields.csv"},
    {"time-before-date.txt"},
    {"six-integer-columns.csv"},
    {"year-doy-hhmm.dat"},
    {"date-only.csv"},
    {"slash-ymd.csv"},
    {"dotted-ymd-unpadded.csv"},
    {"mdy4.csv"},
    {"dmy2.csv"},
    {"mdy2-unpadded.csv"},
    {"yymmdd-slash.csv"},
    {"dd-mon-yy.csv"},
    {"dd-mon-yyyy.csv"},
    {"compact-date.csv"},
    {"no-seconds.csv"},
    {"unpadded-hour.csv"},
    {"fractions.csv", {}, isoFound},
    {"twelve-hour.csv"},
    {"twelve-hour-short.txt"},
    {"zone-z.csv"},
    {"zone-offset.csv"},
    {"zone-utc.csv"},
    {"zone-in-label.csv"},
    // day and month, direction, gaps, odd lines, no labels
    {"day-month-late.csv"},
    {"day-month-steady.csv"},
    {"day-month-undecided.csv",
     {warning("day/month order undecided; read as month first, the order of the selected date format; settle it "
              "with " +
              optionRef("date-format"))}},
    {"newest-first.csv", {{Severity::note, "times run newest first"}}},
    {"clock-reset.csv"},
    {"event-lines.csv", {}, "NOTE- find matching time format in format # 11"},
    {"event-line-one-channel.csv", {}, "NOTE- find matching time format in format # 11"},
    {"gaps.csv"},
    {"no-label-row.csv"},
    // plain files
    {"plain-mdy.csv"},
    {"plain-compact.csv", {}, "NOTE- find matching time format in format # 7"},
    {"plain-day-first-late.csv", {}, "NOTE- find matching time format in format # 1"},
    {"plain-header-only.csv"},
    {"plain-two-column-compact.csv", {}, "NOTE- find matching time format in format # 13"},
    {"plain-short-year-compact.csv", {}, "NOTE- find matching time format in format # 6"},
    {"dotted-dmy-labels-first.csv"},
    {"six-columns-labels-first.csv"},
};

TEST(LayoutDetection, FindsEachTraitOfTheCatalogue)
{
    // A failed ASSERT ends the whole test, so fixtures after one that gives no layout are not
    // looked at in that run; a failed EXPECT lets the loop go on.
    for (const TraitCase& c : traitCases) {
        SCOPED_TRACE(c.fixture);
        const std::string bytes = readFile(layoutFixture(c.fixture));
        ASSERT_FALSE(bytes.empty());
        const LayoutDetection detection = detect(bytes, c.fixture);
        ASSERT_TRUE(detection.layout) << detection.refusal.message();
        EXPECT_EQ(*detection.layout, expectedLayout(c.fixture)) << layoutText(*detection.layout);
        EXPECT_EQ(detection.notes, c.notes);
        // Where a search is expected, its last line alone is compared, as the lines before it are
        // not part of the case. An empty search is turned into an empty string first, because
        // back() must not be called on an empty list.
        if (c.formatFound.empty())
            EXPECT_TRUE(detection.formatSearch.empty());
        else
            EXPECT_EQ(detection.formatSearch.empty() ? std::string() : detection.formatSearch.back().text,
                      c.formatFound);
    }
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// The text has to be a valid pattern, since the parsed one is taken out without a check.
TimePattern pattern(std::string_view text)
{
    return *TimePattern::parse(text).pattern;
}

// Lines "DD/MM/YYYY hh:mm:ss;value" every ten seconds from `day`/03/2021 10:00:00, `count` of them.
std::string tenSecondLines(int day, int count)
{
    std::string text;
    // Row 400 is 4000 seconds on and reads 11:06:40. The day never advances, so count may be at
    // most 5040, the rows that fit before midnight; 3000 rows end at 18:19:50.
    for (int i = 0; i < count; ++i) {
        const int seconds = i * 10;
        char line[64];
        std::snprintf(line, sizeof line, "%02d/03/2021 %02d:%02d:%02d;%d\n", day, 10 + seconds / 3600,
                      seconds / 60 % 60, seconds % 60, i % 100);
        text += line;
    }
    return text;
}

TEST(LayoutDetection, DecidesTheDayMonthOrderFromTheEndOfTheFile)
{
    // The head holds only the 1st of a month, the tail the 13th: only the tail tells the day comes first.
    const std::string head = "Logger 4\nTime;Value\n" + tenSecondLines(1, 3000);
    const std::string tail = "21 10:00:00;1\n" + tenSecondLines(13, 3000);
    LayoutSample sample;
    sample.head = std::string_view(head).substr(0, head.size() - 5);  // ends inside a line
    sample.tail = tail;
    sample.fileName = "long.csv";
    LayoutDetection withTail = detectLayout(sample);
    ASSERT_TRUE(withTail.layout) << withTail.refusal.message();
    EXPECT_EQ(withTail.layout->timePattern, pattern("DD/MM/YYYY hh:mm:ss"));
    EXPECT_TRUE(withTail.notes.empty());

    sample.tail = {};
    LayoutDetection headOnly = detectLayout(sample);
    ASSERT_TRUE(headOnly.layout);
    EXPECT_EQ(headOnly.layout->timePattern, pattern("MM/DD/YYYY hh:mm:ss"));
    EXPECT_EQ(headOnly.notes,
              (std::vector<LogLine>{warning(
                  "day/month order undecided; read as month first, the order of the selected date format; settle it "
                  "with " +
                  optionRef("date-format"))}));
}

TEST(LayoutDetection, ADateFormatTheUserNamedReadsAPlainFileWhoseStepsSuggestTheOtherOrder)
{
    // Monthly readings on the 3rd: read month first, they would be three
    // days in a row, which steps more steadily.
    const std::string file =
        "Date,Time,Meter\n03/01/2021,10:00:00,100\n03/02/2021,10:00:00,150\n03/03/2021,10:00:00,210\n";
    // Day first, the readings are 31 and 28 days apart; month first, they are one day apart each
    // time. The steps alone thus speak for the wrong order, and this flag makes the selected
    // format count for more than they do.
    LayoutHints named;
    named.dateFormatNamed = true;
    const LayoutDetection chosen = detect(file, "meter.csv", DateFormat::dayMonthYear, named);
    ASSERT_TRUE(chosen.layout) << chosen.refusal.message();
    EXPECT_EQ(chosen.layout->kind, LayoutKind::plain);
    EXPECT_EQ(chosen.layout->plainFormat, DateFormat::dayMonthYear);
    // The named format reads the lines, so it is taken at once and no other format is tried.
    EXPECT_TRUE(chosen.formatSearch.empty());

    // Merely selected, the format gives way to the steadier reading.
    const LayoutDetection selected = detect(file, "meter.csv", DateFormat::dayMonthYear);
    ASSERT_TRUE(selected.layout);
    EXPECT_EQ(selected.layout->plainFormat, DateFormat::monthDayYear);

    // A named format that does not read the lines is searched past as before.
    const LayoutDetection unreadable = detect(file, "meter.csv", DateFormat::yearMonthDay, named);
    ASSERT_TRUE(unreadable.layout);
    EXPECT_EQ(unreadable.layout->plainFormat, DateFormat::monthDayYear);
}

TEST(LayoutDetection, ObeysHints)
{
    struct HintCase {
        std::string fixture;
        LayoutHints hints;
        std::string changed;                  // the expected layout's text lines that the hint changes, as key = value
        std::vector<std::string> notes = {};  // what detection says of the hinted reading
    };
    LayoutHints skip;
    skip.skipLines = 21;
    LayoutHints comma;
    comma.decimalMark = ',';
    LayoutHints fiveColumns;
    fiveColumns.timeColumns = std::vector<int>{0, 1, 2, 3, 4};
    LayoutHints dayFirst;
    dayFirst.timePattern = pattern("DD/MM/YYYY hh:mm");
    LayoutHints timeSecond;
    timeSecond.timeColumns = std::vector<int>{1, 0};
    timeSecond.timePattern = pattern("DD.MM.YYYY|hh:mm:ss");
    const std::vector<HintCase> cases{
        {"report-preamble.csv", skip, ""},
        {"semicolon.csv", comma, "kind = detected\ndecimal = ,\ntime-pattern = YYYY-MM-DD hh:mm:ss\n"},
        {"six-integer-columns.csv",
         fiveColumns,
         "time-columns = 1,2,3,4,5\ntime-pattern = YYYY|M|D|hh|m\ncolumn.6 = channel \"Second\"\n",
         {"3 of the 6 sample lines repeat the time of the line before, as YYYY|M|D|hh|m in columns 1,2,3,4,5 "
          "reads it; the readings of one time are averaged into one row"}},
        {"day-month-undecided.csv", dayFirst, "time-pattern = DD/MM/YYYY hh:mm\n"},
        {"time-before-date.txt", timeSecond, "time-columns = 2,1\ntime-pattern = DD.MM.YYYY|hh:mm:ss\n"},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        const LayoutDetection detection =
            detect(readFile(layoutFixture(c.fixture)), c.fixture, DateFormat::monthDayYear, c.hints);
        ASSERT_TRUE(detection.layout) << detection.refusal.message();
        // The expected layout is the fixture's, with the lines the hint changes put in.
        std::string text = layoutText(expectedLayout(c.fixture));
        std::size_t from = 0;
        while (from < c.changed.size()) {
            const std::size_t end = c.changed.find('\n', from);
            const std::string line = c.changed.substr(from, end - from);
            const std::string key = line.substr(0, line.find(" = ") + 3);
            const std::size_t at = text.find("\n" + key);
            if (at == std::string::npos)
                text += line + "\n";
            else
                text.replace(at + 1, text.find('\n', at + 1) - at - 1, line);
            from = end + 1;
        }
        if (c.changed.find("kind = detected") != std::string::npos)
            text.replace(text.find("plain-format"),
                         text.find('\n', text.find("plain-format")) - text.find("plain-format") + 1, "");
        const LayoutTextParse expected = parseLayoutText(text);
        ASSERT_TRUE(expected.layout) << expected.error << "\n" << text;
        EXPECT_EQ(*detection.layout, *expected.layout) << layoutText(*detection.layout);
        std::vector<std::string> notes;
        for (const LogLine& note : detection.notes)
            notes.push_back(note.text);
        EXPECT_EQ(notes, c.notes);
    }
}

TEST(LayoutDetection, EncodingHintIsObeyed)
{
    // The file's degree sign is a single byte that is no valid UTF-8 by itself. With the encoding
    // named it is neither converted nor refused, and ends up in the label unchanged.
    LayoutHints utf8;
    utf8.encoding = TextEncoding::utf8;
    const LayoutDetection asUtf8 =
        detect(readFile(layoutFixture("latin1.csv")), "latin1.csv", DateFormat::monthDayYear, utf8);
    ASSERT_TRUE(asUtf8.layout);
    EXPECT_EQ(asUtf8.layout->encoding, TextEncoding::utf8);
    // The literal is cut in two because a hex escape takes in every hex digit that follows, and C
    // is one.
    EXPECT_EQ(asUtf8.layout->columns[1].label, "Temperatur \xB0"
                                               "C");

    // ASCII at the start, a Latin-1 degree sign only near the end.
    LayoutSample sample;
    const std::string head = "Time,Temp\n" + std::string(100, '#') + "\n2021-03-04 10:00:00,1\n2021-03-04 10:01:00,2\n";
    // The two bytes at the start are what a cut inside a UTF-8 character can leave, so they prove
    // nothing. The byte before C is a continuation byte too, but follows a blank instead of a lead
    // byte, which rules UTF-8 out.
    const std::string tail = "\x80\x80:00,3\nnote \xB0"
                             "C\n2021-03-04 10:03:00,4\n";
    sample.head = head;
    sample.tail = tail;
    sample.fileName = "ascii-then-latin1.csv";
    const LayoutDetection lateLatin1 = detectLayout(sample);
    ASSERT_TRUE(lateLatin1.layout) << lateLatin1.refusal.message();
    EXPECT_EQ(lateLatin1.layout->encoding, TextEncoding::latin1);

    LayoutHints utf16;
    utf16.encoding = TextEncoding::utf16le;
    const LayoutDetection marked =
        detect(readFile(layoutFixture("utf16be.csv")), "utf16be.csv", DateFormat::monthDayYear, utf16);
    ASSERT_TRUE(marked.layout);
    EXPECT_EQ(marked.layout->encoding, TextEncoding::utf16be) << "the byte-order mark tells the byte order";
}

TEST(LayoutDetection, RefusesWithAReasonAndTheOptionThatSettlesIt)
{
    struct RefusalCase {
        std::string name;
        std::string bytes;
        LayoutRefusal refusal;
        LayoutHints hints = {};
    };
    LayoutHints commaDelimiter;
    commaDelimiter.delimiter = ',';
    LayoutHints monthFirst;
    monthFirst.timeColumns = std::vector<int>{0};
    monthFirst.timePattern = pattern("MM/DD/YY hh:mm:ss");
    LayoutHints skipAll;
    skipAll.skipLines = 50;
    const std::string noTimestamp = "no column reads as a timestamp in the file";
    const std::string nameIt = "name it with " + optionRef("time-columns") + " and " + optionRef("time-pattern");
    const std::vector<RefusalCase> cases{
        {"empty", "", {"the file is empty", ""}},
        {"blank lines", "\n \r\n\t\n", {"the file holds no text but blank lines", ""}},
        {"binary",
         std::string("\x00\x01\x02\x00\x00\x7F\x45\x00\x00\x00\x10", 11),
         {"the file holds binary data (NUL bytes) in its text",
          "if it is text, name its encoding with " + optionRef("encoding")}},
        {"no line end",
         std::string(layoutSampleBytes + 10, 'x'),
         {"the first 64 KiB hold no line end", "name the layout with " + optionRef("layout")}},
        {"one word", "hello", {"no delimiter splits the lines into fields", "name it with " + optionRef("delimiter")}},
        {"fixture", readFile(layoutFixture("refuse-no-timestamp.csv")), {noTimestamp, nameIt}},
        {"fixture",
         readFile(layoutFixture("refuse-mixed-day-month.csv")),
         {"column 1 read as M/D/YYYY h:m on some lines (line 4: \"03/15/2021 10:00,3\") and only as D/M/YYYY h:m "
          "on others (line 2: \"13/03/2021 10:00,1\")",
          "name the pattern with " + optionRef("time-pattern")}},
        {"semicolons split with a comma",
         readFile(layoutFixture("semicolon.csv")),
         {noTimestamp, nameIt},
         commaDelimiter},
        {"a pattern that does not read",
         readFile(layoutFixture("dmy2.csv")),
         {"the time pattern MM/DD/YY hh:mm:ss does not read column 1 on most lines (line 4: \"13/03/21 00:00:00,2\")",
          "check " + optionRef("time-pattern") + " and " + optionRef("time-columns")},
         monthFirst},
        {"skipping everything",
         "Time,A\n2021-03-04 10:00:00,1\n",
         {optionRef("skip-lines", "50") + " passes over every line that was looked at",
          "check " + optionRef("skip-lines")},
         skipAll},
        {"times that mostly do not read",
         "Date,Time,A\n2021-03-04,10:00:00,1\n2021-03-04,10:61:00,2\n2021-03-04,10:62:00,3\n2021-03-04,10:03:00,4\n",
         {"columns 1,2 read as YYYY-M-D|h:m:s on only 2 of 4 lines (not line 3: \"2021-03-04,10:61:00,2\")",
          "name the timestamp with " + optionRef("time-columns") + " and " + optionRef("time-pattern")}},
        {"times that do not read on a third of the lines",
         "Date\tTime\tA\n2021/03/04\t10:00:00\t1\n2021/03/04\t10:61:00\t2\n2021/03/04\t10:62:00\t3\n"
         "2021/03/04\t10:03:00\t4\n2021/03/04\t10:04:00\t5\n2021/03/04\t10:05:00\t6\n",
         {"columns 1,2 read as YYYY/M/D|h:m:s on only 4 of 6 lines (not line 3: \"2021/03/04\t10:61:00\t2\")",
          "name the timestamp with " + optionRef("time-columns") + " and " + optionRef("time-pattern")}},
        {"times that jump back and forth",
         "Date,Time,A\n2021-03-04,10:00:00,1\n2021-03-04,09:00:00,2\n2021-03-04,10:01:00,3\n"
         "2021-03-04,09:01:00,4\n2021-03-04,10:02:00,5\n2021-03-04,09:02:00,6\n2021-03-04,10:03:00,7\n"
         "2021-03-04,09:03:00,8\n2021-03-04,10:04:00,9\n2021-03-04,09:04:00,10\n",
         {"columns 1,2 read as YYYY-M-D|h:m:s gives times that jump back and forth (4 of 9 steps go against the "
          "others)",
          "name the timestamp with " + optionRef("time-columns") + " and " + optionRef("time-pattern")}},
        {"years out of range",
         "Time,A\n1901-03-04 10:00:00,1\n1901-03-04 10:01:00,2\n",
         {"column 1 read as YYYY-M-D h:m:s gives years outside 1970-2100 (line 2: \"1901-03-04 10:00:00,1\")",
          "name the timestamp with " + optionRef("time-columns") + " and " + optionRef("time-pattern")}},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LayoutDetection detection = detect(c.bytes, "refused.csv", DateFormat::monthDayYear, c.hints);
        ASSERT_FALSE(detection.layout) << layoutText(*detection.layout);
        EXPECT_EQ(detection.refusal, c.refusal);
    }
}

TEST(LayoutDetection, SurvivesAnyBytes)
{
    // The tests after this one expect particular answers; here any layout or any stated reason
    // will do. Strings with NUL bytes inside are given a length, such as 30 for the one that ends
    // in a NUL and a line end.
    std::vector<std::string> inputs{
        "\r",
        "\n",
        ",",
        "\"",
        "\"\"\"\n\"\n",
        std::string(1000, ','),
        std::string(1000, '\n'),
        std::string(5000, '"') + "\n",
        "Time,A\n2021-03-04 10:00:00,1",  // no final line end
        "Time,A\r2021-03-04 10:00:00,1\r2021-03-04 10:00:10,2",
        std::string("Time,A\n2021-03-04 10:00:00,1\x00\n", 30),
        "\xFF\xFE",
        "\xFE\xFF\x00",
        "\xEF\xBB",
        "\xFF\xFE" + std::string("T\x00i\x00m\x00\x00\xD8", 8),
        std::string(layoutSampleBytes, ';') + "\n",
        "a\tb\n" + std::string(20000, '\t') + "\n",
    };
    // Labels and data line both come to 3001 fields, far more than the other inputs with a
    // timestamp have.
    std::string wide = "T";
    for (int i = 0; i < 3000; ++i)
        wide += "," + std::to_string(i);
    inputs.push_back(wide + "\n2021-03-04 10:00:00" + std::string(3000, ',') + "\n");
    // The fixed start makes each run try the same inputs, so a failure can be repeated. The
    // multiplication overflows on purpose, which wraps around for unsigned numbers.
    std::uint64_t state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Keeps the upper 31 bits, because the low bits of such a generator repeat after a short
        // while and would make poor choices under the % below.
        return static_cast<unsigned>(state >> 33);
    };
    // Characters of dates, numbers, delimiters and line ends, so that many random texts come close
    // to a data file and get further into detection than plain noise would.
    const std::string alphabet = "0123456789:/.-, ;\t\"\nTZAPM\r\xC2\xB0";
    for (int i = 0; i < 300; ++i) {
        std::string input;
        const unsigned length = next() % 400;
        // Every third input is made of arbitrary bytes, 100 of the 300, and the rest of the
        // alphabet above. The length runs from 0 to 399, so an empty input can come up too.
        for (unsigned k = 0; k < length; ++k)
            input += i % 3 == 0 ? static_cast<char>(next() & 0xFF) : alphabet[next() % alphabet.size()];
        inputs.push_back(input);
    }
    for (const std::string& input : inputs) {
        // Each input is tried as a complete file without a tail, and then as both ends of a longer
        // file, where the first and last lines may be cut.
        for (bool whole : {true, false}) {
            LayoutSample sample;
            sample.head = input;
            sample.tail = whole ? std::string_view() : std::string_view(input);
            sample.headIsWholeFile = whole;
            sample.fileName = "garbage.csv";
            const LayoutDetection detection = detectLayout(sample);
            EXPECT_TRUE(detection.layout || !detection.refusal.reason.empty());
            if (detection.layout) {
                // A layout found in garbage can carry odd labels and delimiters, and its text form
                // must still read back as the same layout.
                const LayoutTextParse back = parseLayoutText(layoutText(*detection.layout));
                ASSERT_TRUE(back.layout) << back.error;
                EXPECT_EQ(*back.layout, *detection.layout);
            }
        }
    }
}

}  // namespace
}  // namespace korvane

#include "core/message_log.h"
#include "datetime/civil_calendar.h"
#include "datetime/format_date_time.h"
#include "datetime/parse_date_time.h"
#include "tests/support/time_zone.h"

namespace korvane {
namespace {

// A file as Korvane writes it: "Date<d>Time<d>" or "Date Time<d>" over the
// labels, each row the date and time in `format` and two values as %5.2f.
std::string writtenFile(DateFormat format, char delimiter, bool timeDelimiter, const std::vector<TimeValue>& times)
{
    // Made a string because "Date" + delimiter with a bare char would move the pointer along the
    // literal instead of joining text.
    const std::string d(1, delimiter);
    std::string text = (timeDelimiter ? "Date" + d + "Time" + d : "Date Time" + d) + "A" + d + "B\r\n";
    // The first row's values are 1.00 and -2.50, then 2.00 and -3.50. The width of 5 puts a blank
    // before the positive ones, so padded and negative numbers are both met.
    for (std::size_t i = 0; i < times.size(); ++i) {
        char values[64];
        std::snprintf(values, sizeof values, "%5.2f%c%5.2f", 1.0 + static_cast<double>(i), delimiter,
                      -2.5 - static_cast<double>(i));
        text += formatDateTime(times[i], format, timeDelimiter ? d : std::string(" ")) + d + values + "\r\n";
    }
    return text;
}

TEST(LayoutDetection, ReadsEveryFileKorvaneWrites)
{
    test::ZoneScope zone("UTC");
    // Starts at 23:50:07 on December 30 and goes on in half hours to 03:20:07 on the 31st, so the
    // date changes after the first row. Days past 12 cannot be taken for months.
    std::vector<TimeValue> times;
    for (int i = 0; i < 8; ++i)
        times.push_back(wallClockSeconds(2023, 12, 30, 23, 50, 7) + i * 1800);
    for (std::size_t index = 0; index < dateFormats.size(); ++index) {
        // The cast relies on the DateFormat values counting up from 0 in the order of dateFormats.
        const auto format = static_cast<DateFormat>(index);
        for (char delimiter : {',', ';', '\t', '|'}) {
            for (bool timeDelimiter : {true, false}) {
                SCOPED_TRACE("format " + std::to_string(index) + ", delimiter '" + delimiter + "', time delimiter " +
                             (timeDelimiter ? "on" : "off"));
                const std::string file = writtenFile(format, delimiter, timeDelimiter, times);
                const LayoutDetection detection = detect(file, "written.csv", format);
                ASSERT_TRUE(detection.layout) << detection.refusal.message() << "\n" << file;
                const FileLayout& layout = *detection.layout;
                EXPECT_EQ(layout.delimiter, delimiter);
                // The values stand under their own labels, after the timestamp's columns.
                const std::size_t first = layout.timeColumns.size();
                // The timestamp may take one column or more, depending on the format and the time
                // delimiter, but behind it there must be exactly the two values.
                ASSERT_EQ(layout.columns.size(), first + 2) << layoutText(layout);
                EXPECT_EQ(layout.columns[first].label, "A") << layoutText(layout);
                EXPECT_EQ(layout.columns[first + 1].label, "B") << layoutText(layout);
                // Every line reads back the time it was written with.
                const std::vector<std::string_view> lines = cutLines(file, true);
                for (std::size_t i = 1; i < lines.size(); ++i) {
                    DateTimeFields fields;
                    // A plain layout names a date format, and parseDateTime reads that from the
                    // start of the line. Any other layout names columns and a pattern, so the line
                    // is split first and the fields are handed over in the order of timeColumns.
                    if (layout.kind == LayoutKind::plain) {
                        ASSERT_TRUE(parseDateTime(lines[i], layout.plainFormat.value(), fields).read()) << lines[i];
                    } else {
                        std::array<std::string_view, 8> all;
                        splitFields(lines[i], layout.delimiter, all);
                        std::vector<std::string_view> timeFields;
                        for (int column : layout.timeColumns)
                            timeFields.push_back(all[static_cast<std::size_t>(column)]);
                        const std::optional<PatternTime> time = layout.timePattern->read(timeFields);
                        ASSERT_TRUE(time) << lines[i];
                        fields = time->fields;
                    }
                    // Comparing seconds covers all six parts at once; a day and month swapped or a
                    // two-digit year misread would show up as another time.
                    EXPECT_EQ(wallClockSeconds(fields.year, fields.month, fields.day, fields.hour, fields.minute,
                                               fields.second),
                              times[i - 1])
                        << lines[i] << " read with " << layoutText(layout);
                }
            }
        }
    }
}

// A plain file whose lines are in no order of time is read as it is with its
// lines in order, in the selected format, as every line would be read alone:
// the order of its lines decides nothing, not even which of day and month
// comes first.
TEST(LayoutDetection, ReadsPlainFilesWhoseLinesAreInNoOrder)
{
    test::ZoneScope zone("UTC");
    // The 1st to the 12th of March at odd seconds, so that every date also
    // reads with day and month swapped; in order, and shuffled.
    std::vector<TimeValue> ordered;
    std::vector<TimeValue> shuffled;
    // Day 1 gives 10:04:08 and day 12 gives 21:48:19, so hours, minutes and seconds stay in range
    // for all twelve.
    for (int day = 1; day <= 12; ++day)
        ordered.push_back(wallClockSeconds(2023, 3, day, 9 + day, day * 4, 7 + day));
    // Each index comes once. The steps between neighbours go back and forth in turn, six back and
    // five forward, so neither direction stands out and the file cannot pass as newest first.
    for (std::size_t k : {5, 0, 9, 3, 11, 1, 7, 2, 10, 4, 8, 6})
        shuffled.push_back(ordered[k]);
    for (std::size_t index = 0; index < dateFormats.size(); ++index) {
        const auto format = static_cast<DateFormat>(index);
        SCOPED_TRACE("format " + std::to_string(index));
        const LayoutDetection inOrder = detect(writtenFile(format, ',', true, ordered), "ordered.csv", format);
        ASSERT_TRUE(inOrder.layout);
        // The two-column formats write one column: such a file is no plain file.
        if (inOrder.layout->kind != LayoutKind::plain)
            continue;
        const std::string file = writtenFile(format, ',', true, shuffled);
        const LayoutDetection detection = detect(file, "shuffled.csv", format);
        ASSERT_TRUE(detection.layout) << detection.refusal.message() << "\n" << file;
        EXPECT_EQ(*detection.layout, *inOrder.layout) << layoutText(*detection.layout);
        // The messages have to agree too: shuffled lines may not send the search past a format it
        // would take for the ordered ones.
        EXPECT_EQ(detection.formatSearch, inOrder.formatSearch);
    }
    // As every date here reads both ways, the selected format is all that tells the two apart. It
    // must be kept each time, without a search and with a semicolon as delimiter.
    for (DateFormat format : {DateFormat::dayMonthYear, DateFormat::monthDayYear}) {
        const LayoutDetection detection = detect(writtenFile(format, ';', true, shuffled), "shuffled.csv", format);
        ASSERT_TRUE(detection.layout) << detection.refusal.message();
        EXPECT_EQ(detection.layout->plainFormat, format);
        EXPECT_TRUE(detection.formatSearch.empty());
    }
}

TEST(LayoutDetection, RefusesTimesInNoOrderOutsideThePlainLayout)
{
    // Labels below a preamble: no plain file, so a timestamp whose times jump
    // back and forth is taken only when named.
    std::string file = "Logger 7\nDate,Time,A\n";
    for (int hour : {10, 9, 11, 8, 12, 7, 13, 6, 14, 5})
        file += "2021/03/04," + std::to_string(hour) + ":00:00," + std::to_string(hour) + "\n";
    const LayoutDetection detection = detect(file, "unordered.csv");
    ASSERT_FALSE(detection.layout) << layoutText(*detection.layout);
    EXPECT_EQ(
        detection.refusal,
        (LayoutRefusal{"columns 1,2 read as YYYY/M/D|h:m:s gives times that jump back and forth (4 of 9 steps "
                       "go against the others)",
                       "name the timestamp with " + optionRef("time-columns") + " and " + optionRef("time-pattern")}));
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

TEST(LayoutDetection, TakesNumbersOfAnySize)
{
    // The label Record suggests a counter, but 1e300 is far past any 64-bit integer, and
    // converting such a double to an integer is undefined in C++. The size therefore has to be
    // looked at before a value is treated as a count.
    const LayoutDetection detection =
        detect("Time,Record,Value\n2021-03-04 10:00:00,1e300,-1e308\n2021-03-04 10:01:00,2e300,1e-300\n", "huge.csv");
    ASSERT_TRUE(detection.layout) << detection.refusal.message();
    // Numbers too large for a record counter are readings, whatever the label says.
    EXPECT_EQ(detection.layout->columns[1].role, ColumnRole::channel);
    EXPECT_EQ(detection.layout->columns[2].role, ColumnRole::channel);
}

}  // namespace
}  // namespace korvane
