#include "session/layout_draft.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

// A logger file with three lines of preamble, semicolons and decimal commas.
std::string preambleText(int rows)
{
    std::string text = "Logger: roof north\r\nSerial: 4711\r\nSite: test roof\r\nDate;Time;Temp;Hum\r\n";
    for (int i = 0; i < rows; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "14.12.2026;08:%02d:%02d;%d,5;%d\r\n", i / 6, i % 6 * 10, 10 + i % 9,
                      40 + i % 5);
        text += line;
    }
    return text;
}

TEST(LayoutPreview, LinesAreMarkedByTheirRoleAndTimestampFields)
{
    FileLayout layout;
    layout.labelLine = 2;
    layout.unitsLine = 3;
    layout.dataLine = 5;
    layout.delimiter = ';';
    layout.timeColumns = {0, 1};
    const auto lines = previewLines("pre\nA;B;C\r\nu;v;w\rskip\n\"1;2\";08:00;3\n", layout, 40);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].role, LineRole::preamble);
    EXPECT_EQ(lines[1].role, LineRole::labels);
    EXPECT_EQ(lines[1].text, "A;B;C");
    EXPECT_EQ(lines[2].role, LineRole::units);
    EXPECT_EQ(lines[3].role, LineRole::readPast);
    EXPECT_EQ(lines[4].role, LineRole::data);
    using Spans = std::vector<std::pair<std::size_t, std::size_t>>;
    EXPECT_EQ(lines[4].timeFields, (Spans{{0, 5}, {6, 5}})) << "a quoted delimiter splits nothing";
    EXPECT_EQ(fieldSpans("  a \t b", whitespaceDelimiter), (Spans{{2, 1}, {6, 1}}));
    // A label row whose quoted labels hold line ends: each of its lines is labels.
    layout.labelLine = 1;
    layout.labelLastLine = 2;
    layout.unitsLine = 0;
    const auto quoted = previewLines("\"A;\"B\nb\";C\nx\ny\n", layout, 40);
    ASSERT_EQ(quoted.size(), 4u);
    EXPECT_EQ(quoted[1].role, LineRole::labels);
    EXPECT_EQ(quoted[2].role, LineRole::readPast);
    EXPECT_EQ(previewLines("a\nb\nc\n", layout, 2).size(), 2u);
}

TEST(LayoutDraft, ProposesAGlobForALoggersLaterFiles)
{
    EXPECT_EQ(fileNamePattern("roof-2024-03.csv"), "roof-*-*.csv");
    EXPECT_EQ(fileNamePattern("1234"), "*");
}

TEST(LayoutDraft, FieldsTakeTheirTextOrSayWhy)
{
    test::TempFolder temp;
    const std::string path = (temp.path() / "f.csv").string();
    std::ofstream(path, std::ios::binary) << preambleText(8);
    LayoutDraft editor(path, {});
    ASSERT_TRUE(editor.layout());
    for (auto [field, text] : std::vector<std::pair<LayoutField, std::string>>{{LayoutField::encoding, "ebcdic"},
                                                                               {LayoutField::skipLines, "-1"},
                                                                               {LayoutField::delimiter, "7"},
                                                                               {LayoutField::fixedColumns, "1-10"},
                                                                               {LayoutField::timeColumns, "0"},
                                                                               {LayoutField::timePattern, "QQ"},
                                                                               {LayoutField::timeStart, "today"},
                                                                               {LayoutField::zone, "later"},
                                                                               {LayoutField::clock, "+1 hour"}}) {
        EXPECT_TRUE(editor.setField(field, text)) << text;
        EXPECT_FALSE(editor.problem().empty()) << text;
        EXPECT_TRUE(editor.layout()) << "a refused text changes nothing";
    }
    ASSERT_FALSE(editor.setField(LayoutField::zone, "+02:00"));
    ASSERT_FALSE(editor.setField(LayoutField::skipLines, "3")) << "detection again keeps the zone";
    ASSERT_TRUE(editor.layout());
    EXPECT_EQ(editor.layout()->zone, (TimeZoneSetting{ZoneRule::fixedOffset, 7200}));
    EXPECT_FALSE(editor.load("kind = sideways\n"));
    EXPECT_NE(editor.problem().find("line 1"), std::string::npos) << editor.problem();
}

// The number boxes and a loaded layout take what a file can hold and name
// the range of anything else, up to and past what an int holds.
TEST(LayoutDraft, NumbersPastTheirRangeAreRefusedWithTheRange)
{
    test::TempFolder temp;
    const std::string path = (temp.path() / "f.csv").string();
    std::ofstream(path, std::ios::binary) << preambleText(8);
    LayoutDraft editor(path, {});
    ASSERT_TRUE(editor.layout());
    const FileLayout before = *editor.layout();
    const std::string columns = "column numbers from 1 to 4095, each once, separated by commas, such as 1,2";
    const std::string lines = "a number of lines, 0 to 1000000";
    for (auto [field, text, problem] : std::vector<std::tuple<LayoutField, std::string, std::string>>{
             {LayoutField::timeColumns, "4096", columns},
             {LayoutField::timeColumns, "1,2147483647", columns},
             {LayoutField::timeColumns, "1,99999999999", columns},
             {LayoutField::timeColumns, "2,2", columns},
             {LayoutField::skipLines, "1000001", lines},
             {LayoutField::skipLines, "2147483648", lines}}) {
        EXPECT_TRUE(editor.setField(field, text)) << text;
        EXPECT_EQ(editor.problem(), problem) << text;
        EXPECT_EQ(editor.layout(), before) << "a refused text changes nothing";
    }
    EXPECT_FALSE(editor.load("time-columns = 1\ntime-pattern = YYYY-MM-DD\ndata-line = 2147483647\n"));
    EXPECT_EQ(editor.problem(), "That file is not a layout: line 3: data-line is a line number from 1 to 100000000");
    EXPECT_EQ(editor.layout(), before);
}

}  // namespace
}  // namespace korvane
