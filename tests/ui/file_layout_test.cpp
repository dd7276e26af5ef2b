#include <tuple>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include "input/layout/layout_text.h"
#include "logger_files.h"
#include "session/layout_draft.h"
#include "tests/support/time_zone.h"
#include "ui/file_layout_dlg.h"
#include "window_fixture.h"

namespace korvane {
namespace {

// A logger file with three lines of preamble, semicolons and decimal commas.
std::string preambleText(int rows)
{
    std::string text = "Logger: roof north\r\nSerial: 4711\r\nSite: test roof\r\nDate;Time;Temp;Hum\r\n";
    for (int i = 0; i < rows; ++i) {
        char line[64];
        // Readings are ten seconds apart: i / 6 gives the minute and i % 6 * 10 the second, so i =
        // 7 gives 08:01:10;17,5;42. The minute would reach 60 at i = 360, so rows has to stay at
        // 360 or below.
        std::snprintf(line, sizeof line, "14.12.2026;08:%02d:%02d;%d,5;%d\r\n", i / 6, i % 6 * 10, 10 + i % 9,
                      40 + i % 5);
        text += line;
    }
    return text;
}

class FileLayoutWindow : public WindowTest {
protected:
    // The tests expect one table row for each line ten seconds apart, so no interval may thin the
    // readings.
    FileLayoutWindow() { keepEveryReading(); }
    // Opens the layout dialog from the window on `file`; `work` drives it.
    template <typename Work>
    void withLayoutDialog(const std::string& file, Work work)
    {
        // Answers the file prompt that the action opens, so it must be queued before trigger().
        prompts.files.push_back({file});
        bool ran = false;
        // trigger() returns only once the modal dialog has closed, so the work is posted
        // beforehand and fires inside the dialog's event loop. That is also why the lambda may
        // refer to locals of this method.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<FileLayoutDlg*>(QApplication::activeModalWidget());
            // A failed assertion leaves only the lambda; ran then stays false and the check after
            // trigger() fails too.
            ASSERT_NE(dialog, nullptr);
            ran = true;
            work(*dialog);
            // A dialog left open would keep trigger() from returning. Work that ended in a read
            // may have closed it already.
            if (dialog->isVisible())
                dialog->reject();
        });
        window.fileLayoutAction()->trigger();
        EXPECT_TRUE(ran);
    }
    static void type(FileLayoutDlg& dialog, LayoutField field, const QString& text)
    {
        QLineEdit* edit = dialog.field(field);
        // setText does not emit editingFinished, so the signal is sent by hand, as leaving the
        // field would do.
        edit->setText(text);
        emit edit->editingFinished();
    }
    static void press(FileLayoutDlg& dialog, const char* name)
    {
        dialog.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }
    // In a POSIX zone text the sign counts westwards, so CET-1 is one hour ahead of UTC. Summer
    // time ends on the last Sunday of October, so the December readings are in standard time. As a
    // member of this class the zone is set after WindowTest is built and put back before
    // WindowTest is torn down.
    test::ZoneScope zone{"CET-1CEST,M3.5.0,M10.5.0/3"};
};

TEST_F(FileLayoutWindow, TheDialogShowsTheDetectedLayoutAndReadsWithTheCorrectedOne)
{
    const std::string file = writeFile("roof-north-1.csv", preambleText(12));
    const std::string saved = (folder / "roof.layout").string();
    withLayoutDialog(file, [&](FileLayoutDlg& dialog) {
        EXPECT_EQ(dialog.field(LayoutField::encoding)->text(), "utf-8");
        EXPECT_EQ(dialog.field(LayoutField::skipLines)->text(), "3");
        EXPECT_EQ(dialog.field(LayoutField::delimiter)->text(), ";");
        EXPECT_EQ(dialog.field(LayoutField::decimal)->text(), ",");
        // The dialog counts columns from 1, so the layout's columns 0 and 1 show as 1,2.
        EXPECT_EQ(dialog.field(LayoutField::timeColumns)->text(), "1,2");
        EXPECT_FALSE(dialog.field(LayoutField::timePattern)->text().isEmpty());
        EXPECT_EQ(dialog.field(LayoutField::zone)->text(), "wall-clock");
        EXPECT_EQ(dialog.field(LayoutField::clock)->text(), "none");
        const QString shown = dialog.preview()->toPlainText();
        // A preview line is the line number in three places, the role padded to eight, and then
        // the text of the file.
        EXPECT_TRUE(shown.contains("  1 preamble Logger: roof north")) << shown.toStdString();
        EXPECT_TRUE(shown.contains("  4 labels   Date;Time;Temp;Hum")) << shown.toStdString();
        EXPECT_TRUE(shown.contains("  5 data     14.12.2026;08:00:00;10,5;40")) << shown.toStdString();
        // The ledger of the file's start accounts for every field.
        const QString ledger = dialog.findChild<QLabel*>(QStringLiteral("layoutLedger"))->text();
        EXPECT_TRUE(ledger.contains("lines: 3 preamble, 1 label row, 0 units rows, 0 other header rows, 12 data"))
            << ledger.toStdString();
        // Twelve data lines of four fields make 48: two time fields and two readings on each line,
        // so 24 of either kind.
        EXPECT_TRUE(ledger.contains("fields of data lines: 48 = 24 time, 24 readings")) << ledger.toStdString();

        type(dialog, LayoutField::decimal, "x");
        EXPECT_FALSE(dialog.problem()->text().isEmpty());
        EXPECT_EQ(dialog.field(LayoutField::decimal)->text(), "x") << "the text stays for the user to mend";
        // A good text has to clear the problem that the bad one left, or the check after the clock
        // is set would still find it.
        type(dialog, LayoutField::decimal, ",");
        type(dialog, LayoutField::clock, "-00:02:30");
        EXPECT_TRUE(dialog.problem()->text().isEmpty()) << dialog.problem()->text().toStdString();
        EXPECT_EQ(dialog.field(LayoutField::clock)->text(), "-00:02:30");

        // Answers the save prompt that the button press opens.
        prompts.files.push_back({saved});
        press(dialog, "saveLayout");
        dialog.readButton()->click();
    });
    waitForRead();

    const LayoutTextParse parsed = parseLayoutText(readFile(saved));
    ASSERT_TRUE(parsed.layout) << parsed.error;
    EXPECT_EQ(parsed.layout->labelLine, 4);
    // 2 minutes and 30 seconds back are -150 seconds.
    EXPECT_EQ(parsed.extras.clock, ClockCorrection::shiftedBy(std::chrono::seconds(-150)));
    // The saved glob is made from the file's name, roof-north-1.csv, with its digit turned into a
    // star.
    EXPECT_EQ(parsed.extras.files, "roof-north-*.csv");
    EXPECT_TRUE(logHas("Saved the layout to '" + saved + "'."));
    EXPECT_TRUE(logHas("Reading with the layout set in the File Layout dialog."));
    EXPECT_TRUE(logHas("Clock correction for this file: clock shifted by -00:02:30"));
    ASSERT_EQ(table.rowCount(), 12u);
    EXPECT_EQ(table.labels, (std::vector<std::string>{"Temp", "Hum"}));
    DateTimeFields first{2026, 12, 14, 8, 0, 0};
    // The first line says 08:00:00 local time, and the clock correction moves it to 07:57:30.
    EXPECT_EQ(table.firstRow().time, *makeLocalTime(first) - 150);
    EXPECT_DOUBLE_EQ(table.firstRow().value(0), 10.5);

    // The batch front end reads the file the dialog saved.
    QProcess cli;
    cli.start(QStringLiteral(KORVANE_CLI),
              {"--interval", "none", "--layout", QString::fromStdString(saved), "-o",
               QString::fromStdString((folder / "cli.csv").string()), QString::fromStdString(file)});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const std::string written = readFile((folder / "cli.csv").string());
    // One header line and twelve readings give 13 line ends.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 13) << written;
}

TEST_F(FileLayoutWindow, TheDigitGroupBoxSettlesWhetherACommaGroupsDigits)
{
    const std::string file =
        writeFile("counts.csv", "Date;Time;Cars\r\n14.12.2026;08:00:00;1,250\r\n14.12.2026;08:01:00;1,302\r\n"
                                "14.12.2026;08:02:00;1,187\r\n");
    withLayoutDialog(file, [&](FileLayoutDlg& dialog) {
        EXPECT_EQ(dialog.field(LayoutField::decimal)->text(), ",");
        EXPECT_EQ(dialog.field(LayoutField::digitGroup)->text(), "none");
        const QString notes = dialog.findChild<QLabel*>(QStringLiteral("layoutNotes"))->text();
        EXPECT_TRUE(notes.contains("if the commas group digits, give \"Digit group mark\" in File Layout… set to ,"))
            << notes.toStdString();

        type(dialog, LayoutField::digitGroup, "_");
        EXPECT_FALSE(dialog.problem()->text().isEmpty());
        type(dialog, LayoutField::digitGroup, ",");
        EXPECT_TRUE(dialog.problem()->text().isEmpty()) << dialog.problem()->text().toStdString();
        EXPECT_EQ(dialog.field(LayoutField::decimal)->text(), ".") << "a comma that groups is no decimal mark";
        EXPECT_EQ(dialog.field(LayoutField::digitGroup)->text(), ",");
        dialog.readButton()->click();
    });
    waitForRead();
    ASSERT_EQ(table.rowCount(), 3u);
    EXPECT_DOUBLE_EQ(table.firstRow().value(0), 1250);
}

TEST_F(FileLayoutWindow, ALoadedLayoutIsUsedForTheFilesItsGlobMatchesUntilCleared)
{
    // A layout saved before, with a glob of its own.
    const std::string first = writeFile("roof-north-1.csv", preambleText(6));
    LayoutDraft editor(first, {});
    ASSERT_TRUE(editor.layout()) << editor.problem();
    ASSERT_FALSE(editor.setField(LayoutField::clock, "+00:01:00"));
    const std::string layoutPath = writeFile("north.layout", editor.saveText());

    withLayoutDialog(first, [&](FileLayoutDlg& dialog) {
        prompts.files.push_back({layoutPath});
        prompts.texts = {std::string("roof-*.csv")};
        press(dialog, "loadLayout");
        EXPECT_EQ(dialog.field(LayoutField::clock)->text(), "+00:01:00");
    });
    ASSERT_EQ(prompts.textQuestions.size(), 1u);
    EXPECT_EQ(prompts.textQuestions[0].initial, "roof-north-*.csv") << "the layout's own glob is proposed";
    EXPECT_TRUE(window.session().hasLoadedLayouts());
    EXPECT_TRUE(
        logHas("Layout 'north.layout' loaded for the files roof-*.csv; it is used for them until Clear Layout."));

    const std::string second = writeFile("roof-south.csv", preambleText(6));
    const std::string plain = writeFile("plain.csv", test::loggerText(6, "Date,Time,Temp,Hum"));
    prompts.files = {{second, plain}};
    click(mainId::readCsvData);
    waitForRead();
    const std::string used = "Layout 'north.layout' (for roof-*.csv) used for this file.";
    auto lines = logLines();
    const auto reading = std::find(lines.begin(), lines.end(), "Reading file " + second);
    ASSERT_NE(reading, lines.end());
    EXPECT_EQ(*(reading + 1), used);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), used), 1) << "not for plain.csv";
    EXPECT_TRUE(logHas("Clock correction for this file: clock shifted by +00:01:00"));

    window.clearLayoutAction()->trigger();
    EXPECT_FALSE(window.session().hasLoadedLayouts());
    EXPECT_EQ(logLines().back(), "Loaded layouts cleared: files are read with their detected layouts.");
    prompts.files = {{second}};
    click(mainId::readCsvData);
    waitForRead();
    lines = logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), used), 1);
}

TEST_F(FileLayoutWindow, ABrokenFileIsShownWithItsRefusalAndCannotBeRead)
{
    const std::string file = writeFile("notes.csv", "just some words\r\nand more words\r\n");
    withLayoutDialog(file, [&](FileLayoutDlg& dialog) {
        EXPECT_FALSE(dialog.problem()->text().isEmpty());
        EXPECT_FALSE(dialog.readButton()->isEnabled());
        EXPECT_TRUE(dialog.preview()->toPlainText().contains("just some words"));
        // A pattern and columns that do not read it keep the refusal.
        type(dialog, LayoutField::timeColumns, "1");
        EXPECT_FALSE(dialog.readButton()->isEnabled());
    });
    // The helper rejects the dialog that is still open, and that must not start a read.
    EXPECT_FALSE(window.reading());
    EXPECT_EQ(table.rowCount(), 0u);
}

TEST_F(FileLayoutWindow, RelativeTimesWithoutAStartAreReadOnceTheStartIsTyped)
{
    const std::string file = writeFile("run.csv", "Time (s),Flow\r\n0,1.5\r\n30,1.6\r\n60,1.7\r\n90,1.8\r\n");
    withLayoutDialog(file, [&](FileLayoutDlg& dialog) {
        EXPECT_TRUE(dialog.problem()->text().contains("give the start with \"Relative times start\" in File Layout…"))
            << dialog.problem()->text().toStdString();
        EXPECT_FALSE(dialog.readButton()->isEnabled());
        type(dialog, LayoutField::timeStart, "2026-12-14 8:00");
        EXPECT_FALSE(dialog.problem()->text().isEmpty()) << "hours take two digits";
        type(dialog, LayoutField::timeStart, "2026-12-14 08:00:00");
        EXPECT_TRUE(dialog.problem()->text().isEmpty()) << dialog.problem()->text().toStdString();
        EXPECT_EQ(dialog.field(LayoutField::timePattern)->text(), "ELAPSED");
        EXPECT_EQ(dialog.field(LayoutField::timeStart)->text(), "2026-12-14 08:00:00");
        dialog.readButton()->click();
    });
    waitForRead();
    ASSERT_EQ(table.rowCount(), 4u);
    DateTimeFields first{2026, 12, 14, 8, 0, 0};
    EXPECT_EQ(table.firstRow().time, *makeLocalTime(first));
    EXPECT_EQ(table.labels, (std::vector<std::string>{"Flow"}));
}

TEST_F(FileLayoutWindow, WhitespaceAlignedColumnsAreShownAndCorrectedByPosition)
{
    const std::string file = writeFile("mast.txt", "Date       Time      Temp   RH\n"
                                                   "2026-12-14 08:00:00  10.5   40.0\n"
                                                   "2026-12-14 08:10:00         41.0\n"
                                                   "2026-12-14 08:20:00  10.7   42.0\n");
    withLayoutDialog(file, [&](FileLayoutDlg& dialog) {
        EXPECT_EQ(dialog.field(LayoutField::delimiter)->text(), "space");
        EXPECT_EQ(dialog.field(LayoutField::fixedColumns)->text(), "1-10,12-19,22-25,29-32");
        type(dialog, LayoutField::fixedColumns, "1-10,12-19");
        EXPECT_TRUE(dialog.problem()->text().contains("4 columns")) << dialog.problem()->text().toStdString();
        type(dialog, LayoutField::fixedColumns, "1-10,12-19,21-25,28-33");
        EXPECT_TRUE(dialog.problem()->text().isEmpty()) << dialog.problem()->text().toStdString();
        dialog.readButton()->click();
    });
    waitForRead();
    ASSERT_EQ(table.rowCount(), 3u);
    EXPECT_EQ(table.labels, (std::vector<std::string>{"Temp", "RH"}));
    EXPECT_FALSE(table.row(1).present(0)) << "a blank stretch under Temp is an absent reading";
    EXPECT_DOUBLE_EQ(table.row(1).value(1), 41.0);
}

}  // namespace
}  // namespace korvane
