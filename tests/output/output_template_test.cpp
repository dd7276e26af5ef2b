/*
 * Checks two layers: the parser that turns one header line into column labels, and the command
 * that reads such a line from a file into a table. Parser cases give a line and expect either its
 * labels or an error text. Command cases start from a fresh table, log and fixed answer, so the
 * outcome shows in the result value, the table's labels, the log lines and the number of questions
 * asked.
 */
#include "output/output_template.h"

#include <random>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

using Labels = std::vector<std::string>;

struct LineCase {
    std::string line;
    Labels labels;
};

TEST(OutputTemplateLine, LabelRules)
{
    // The first field is dropped whatever it says, and so are later date and time fields in upper,
    // lower or mixed case. Leading spaces go. A label before a comma loses one final character if
    // that is a space, punctuation or a non-ASCII byte: "Flow(l/s)" becomes "Flow(l/s". The last
    // label instead loses exactly one character, the place of the line end, so "Power%" without a
    // newline gives "Power".
    const LineCase cases[] = {
        {"Date Time, T1 ,Flow(l/s), Power%\n", {"T1", "Flow(l/s", "Power%"}},
        {"Date Time, T1 ,Flow(l/s), Power%", {"T1", "Flow(l/s", "Power"}},
        {"Date,T1,T2\n", {"T1", "T2"}},
        {"Date,Time,T1\n", {"T1"}},
        {"x,DATE,date,TIME,time,Date,A\n", {"A"}},
        {"Date,T1,T1\n", {"T1", "T1"}},
        {"Date,   A,    B\n", {"A", "B"}},
        {"Date,A,X", {"A"}},  // a single last character without a line end
        {"Date,A,X\n", {"A", "X"}},
        {"Date,A,\n", {"A"}},  // a trailing comma ends the list
        {"Date,A, \n", {"A"}},
        {"Date,\n", {}},  // no label: every column is written again
        {"Date,", {}},
        {"Date,T2 \n", {"T2 "}},  // only the line end goes from the last label
        {"Date,caf\xC3\xA9\xC3\xA9,B\n", {"caf\xC3\xA9\xC3", "B"}},
        {std::string("Date,A\0B,C\n", 11), {std::string("A\0B", 3), "C"}},
    };
    for (const LineCase& c : cases) {
        TemplateLabels found = parseOutputTemplateLine(c.line);
        EXPECT_EQ(found.error, "") << c.line;
        EXPECT_EQ(found.labels, c.labels) << c.line;
    }
}

TEST(OutputTemplateLine, RefusedLines)
{
    const std::string longLabel(200, 'L');
    // A gap between two commas refuses the whole line, unlike a gap after the last comma. The "."
    // field counts as a gap because its one character is cut as punctuation.
    const std::string refused[] = {
        "",          "\n",           "Date Time T1\n",          "Date,A,,B\n", "Date,A, ,B\n",
        "Date,,A\n", "Date,A,.,B\n", "Date," + longLabel + "\n"};
    for (const std::string& line : refused) {
        TemplateLabels found = parseOutputTemplateLine(line);
        // A backward search from position 0 can match only at the start, so this tests the prefix.
        EXPECT_EQ(found.error.rfind("ERROR", 0), 0u) << line;
        EXPECT_TRUE(found.labels.empty()) << line;
    }
    // 199 characters are a label.
    EXPECT_EQ(parseOutputTemplateLine("Date," + longLabel.substr(1) + "\n").labels, Labels{longLabel.substr(1)});
}

// Binary garbage either gives labels that follow the rules or is refused.
TEST(OutputTemplateLine, SurvivesBinaryGarbage)
{
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 400);
    for (int i = 0; i < 2000; ++i) {
        std::string line(static_cast<std::size_t>(length(gen)), '\0');
        // Odd rounds use the full byte range. Even rounds draw from five characters, so that
        // commas, blanks and line ends come often enough to reach the label rules.
        for (char& c : line)
            c = static_cast<char>(i % 2 ? byte(gen) : " ,ab\n"[byte(gen) % 5]);
        TemplateLabels found = parseOutputTemplateLine(line);
        EXPECT_TRUE(found.error.empty() || found.labels.empty());
        for (const std::string& label : found.labels) {
            EXPECT_FALSE(label.empty());
            EXPECT_LE(label.size(), limits::maxTemplateLabelBytes);
            EXPECT_EQ(label.find(','), std::string::npos);
        }
    }
}

struct Command {
    TimeSeriesTable table;
    MemoryLog log;
    FixedAnswer question{Answer::ok};

    TemplateResult run(std::string_view path) { return setOutputTemplate(table, path, log, question); }
};

TEST(OutputTemplate, ReadsTheFirstLineOnly)
{
    test::TempFolder folder;
    std::string path = folder.write("t.csv", "Date,T1,T2\r\nDate,Q,R\r\n");
    Command cmd;
    EXPECT_EQ(cmd.run(path), TemplateResult::set);
    EXPECT_EQ(cmd.table.outputLabels, (Labels{"T1", "T2"}));
    EXPECT_EQ(cmd.log.lines, (Labels{"Entered file '" + path + "'", "find labels:", "T1", "T2"}));
    // Success leaves the log without a selected line, whereas a failure selects its message.
    EXPECT_EQ(cmd.log.selected, -1);
    EXPECT_EQ(cmd.question.asked, 0);
}

TEST(OutputTemplate, ExistingLabelsAskFirstAndCancelKeepsThem)
{
    test::TempFolder folder;
    std::string path = folder.write("t.csv", "Date,A\n");
    for (Answer answer : {Answer::ok, Answer::cancel}) {
        // A new command per answer keeps the labels and question count of one round out of the
        // next.
        Command cmd;
        cmd.table.outputLabels = {"Old"};
        cmd.question.answer = answer;
        EXPECT_EQ(cmd.run(path), answer == Answer::ok ? TemplateResult::set : TemplateResult::cancelled);
        EXPECT_EQ(cmd.question.asked, 1);
        EXPECT_EQ(cmd.table.outputLabels, answer == Answer::ok ? Labels{"A"} : Labels{"Old"});
    }
}

TEST(OutputTemplate, FailuresLeaveTheLabels)
{
    test::TempFolder folder;
    // The path with a NUL byte begins with the name of a good file, so code that stopped at the
    // NUL would open that file and succeed.
    const std::string badFiles[] = {
        folder.write("nocomma.csv", "Date Time T1\n"),
        folder.write("empty.csv", ""),
        folder.write("gap.csv", "Date,A,,B\n"),
        folder.write("long.csv", "Date," + std::string(3000, 'x') + "\n"),
        folder.file("missing.csv"),
        folder.path().string(),  // a folder, not a file
        folder.write("good.csv", "Date,A\n") + std::string(1, '\0') + "x",
        "",
    };
    for (const std::string& path : badFiles) {
        Command cmd;
        cmd.table.outputLabels = {"Old"};
        EXPECT_EQ(cmd.run(path), TemplateResult::failed) << path;
        EXPECT_EQ(cmd.table.outputLabels, Labels{"Old"});
        // Labels exist here, so a question would be due, but the file must be read and accepted
        // before the user is asked.
        EXPECT_EQ(cmd.question.asked, 0);
        EXPECT_EQ(cmd.log.selected, static_cast<int>(cmd.log.lines.size()) - 1);
        const std::string& last = cmd.log.lines.back();
        EXPECT_TRUE(last.rfind("ERROR", 0) == 0 || last == "Error opening CSV file") << last;
    }
    Command none;
    none.run("");
    EXPECT_EQ(none.log.lines, (Labels{"CSV file name not entered", "Error opening CSV file"}));
}

TEST(OutputTemplate, LongPathIsCutInTheMessage)
{
    test::TempFolder folder;
    std::string path = folder.write(std::string(200, 'n') + ".csv", "Date,A\n");
    Command cmd;
    EXPECT_EQ(cmd.run(path), TemplateResult::set);
    // The 14 characters of the prefix and the 204 of the file name already exceed 199, so the cut
    // happens wherever the temporary folder lies. It affects the message alone: the full path was
    // opened.
    EXPECT_EQ(cmd.log.lines[0].size(), 199u);
    EXPECT_EQ(cmd.log.lines[0].rfind("Entered file '", 0), 0u);
}

}  // namespace
}  // namespace korvane
