/*
 * Covers smaller behaviours of the main window and its helpers: progress and question texts, the
 * display check, tooltips, keyboard access, layout, and the commands for filling and reporting
 * gaps. Tests on the window fixture load CSV files through the real read command, wait for the
 * working thread, then compare the table and the log. Prompt answers are queued before each click.
 * Boxes that block are handled by a timer started beforehand.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QDateTimeEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "core/owned_row.h"
#include "logger_files.h"
#include "ui/display_check.h"
#include "ui/fill_values_dlg.h"
#include "ui/max_gap_choice.h"
#include "ui/table_save_state.h"
#include "ui/work_progress.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using namespace std::chrono_literals;
using WindowDetails = WindowTest;

TEST(WindowTexts, ProgressDiscardQuestionAndGapChoices)
{
    // The file index counts from 0 but is shown from 1. One finished file plus 45% of the second
    // gives 1.45 / 3 = 0.483, hence 483 permille and 48%. The next check has a total of 0 and must
    // yield 0%, not divide by it.
    EXPECT_EQ(readProgressShown(1, 3, {45, 100, 0}), (ProgressShown{483, "file 2 of 3 \u00b7 48%"}));
    EXPECT_EQ(readProgressShown(0, 1, {0, 0, 0}).text, "file 1 of 1 \u00b7 0%");
    EXPECT_EQ(readProgressShown(2, 3, {100, 100, 0}).permille, 1000);
    EXPECT_EQ(saveProgressShown(1, 4), (ProgressShown{250, "saving \u00b7 25%"}));
    EXPECT_EQ(discardQuestion(333000), "Discard the table of 333,000 rows?");
    EXPECT_EQ(discardQuestion(1), "Discard the table of 1 row?");
    EXPECT_EQ(discardQuestion(999), "Discard the table of 999 rows?");
    EXPECT_TRUE(readMaxGap("").valid);
    // Valid input may still carry no limit: " none " does, with the blanks around it ignored.
    // "1h30m" adds up to 3600 + 1800 = 5400 seconds.
    EXPECT_FALSE(readMaxGap(" none ").maxGap);
    EXPECT_EQ(readMaxGap("1h30m").maxGap, std::optional<std::chrono::seconds>(5400s));
    EXPECT_FALSE(readMaxGap("soon").valid);
    EXPECT_EQ(maxGapText(7200s), "2h");
    // A table counts as unsaved only if it changed since the saved version and has rows; with 0
    // rows there is nothing to lose. Saving names the version it wrote.
    TableSaveState state;
    EXPECT_FALSE(state.unsaved(10));
    state.changed();
    EXPECT_TRUE(state.unsaved(10));
    EXPECT_FALSE(state.unsaved(0));
    state.saved(state.version());
    EXPECT_FALSE(state.unsaved(10));
}

TEST(DisplayCheck, NoDisplayIsSaidInOneLineAndAnExplicitPlatformPasses)
{
    using Env = std::map<std::string, std::string>;
    // Passes a lookup into a map instead of the real environment, so the result does not depend on
    // the machine running the test. A returned text means a problem; no value means a display can
    // be used.
    auto check = [](Env env) {
        return displayProblem([&env](const char* name) -> std::optional<std::string> {
            auto it = env.find(name);
            return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
        });
    };
    const auto none = check({});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->find('\n'), std::string::npos);
    EXPECT_NE(none->find("DISPLAY"), std::string::npos);
    // Variables that are set but empty count as missing.
    EXPECT_TRUE(check({{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}));
    EXPECT_FALSE(check({{"DISPLAY", ":0"}}));
    EXPECT_FALSE(check({{"WAYLAND_DISPLAY", "wayland-0"}}));
    EXPECT_FALSE(check({{"QT_QPA_PLATFORM", "offscreen"}}));
}

TEST_F(WindowDetails, EveryBoxSaysWhatItHolds)
{
    for (const ControlSpec& c : mainWindowLayout()) {
        const bool box = c.kind == ControlKind::edit || c.kind == ControlKind::comboBox ||
                         c.kind == ControlKind::timePicker || c.kind == ControlKind::datePicker;
        // Hidden controls are skipped, since a user cannot point at them.
        if (box && !c.hidden) {
            EXPECT_FALSE(window.control(c.id)->toolTip().isEmpty()) << c.id;
        }
    }
    EXPECT_NE(window.control(mainId::templatePath)->toolTip().indexOf("template"), -1);
    EXPECT_NE(window.control(mainId::labelMask)->toolTip().indexOf("mask"), -1);
}

TEST_F(WindowDetails, TheDateFormatListIsWideEnoughForItsLongestItem)
{
    auto* box = widget<QComboBox>(mainId::dateFormat);
    // Measured in the list's own font, as the popup may be wider than the closed box. The minimum
    // must exceed the longest text, not just equal it.
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, box->view()->fontMetrics().horizontalAdvance(box->itemText(i)));
    EXPECT_GT(box->view()->minimumWidth(), widest);
}

TEST_F(WindowDetails, TheMenuOpensFromTheKeyboardAndF1ShowsAbout)
{
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus and shortcuts depend on the window being active, and activation may arrive only after
    // some events, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (QKeySequence keys : {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        window.control(mainId::log)->setFocus();
        QTest::keySequence(&window, keys);
        EXPECT_TRUE(window.contextMenu()->isVisible()) << keys.toString().toStdString();
        // Hidden again so that the second key has to open the menu by itself.
        window.contextMenu()->hide();
    }
    const auto actions = window.contextMenu()->actions();
    for (QAction* a : {window.fileLayoutAction(), window.clearLayoutAction(), window.reportGapsAction(),
                       window.saveMessagesAction(), window.aboutAction()})
        EXPECT_TRUE(actions.contains(a)) << a->text().toStdString();

    QString seen;
    // The About box blocks the key press below until it is closed, so the timer is set first. The
    // title is copied while the box still exists.
    QTimer::singleShot(0, [&seen] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        seen = box->windowTitle();
        box->close();
    });
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(seen, "About Korvane");
}

TEST_F(WindowDetails, TheGroupBoxFrameRunsAboveItsCheckBoxes)
{
    window.show();
    auto* group = window.findChild<QWidget*>("static:Bracket Evaluation Time");
    ASSERT_NE(group, nullptr);
    // The frame's top line stands where the caption's middle is.
    const int frameTop = group->y() + group->fontMetrics().height() / 2 + 1;
    for (int id : {mainId::bracketEnable, mainId::forceTime})
        EXPECT_GT(window.control(id)->y(), frameTop) << id;
}

TEST_F(WindowDetails, FillBlanksAsksForTheLongestGapAndRemembersIt)
{
    // Rows a minute apart; T1 misses one row, T2 three in a row.
    std::string text = "Date,Time,T1,T2\r\n";
    // T1 is blank at 08:02 only, T2 from 08:03 to 08:05. Measured between the values around them,
    // the gaps are 08:01 to 08:03, two minutes, and 08:02 to 08:06, four minutes.
    for (int i = 0; i < 8; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "12/14/2026,08:%02d:00,%s,%s\r\n", i, i == 2 ? "" : "1",
                      i >= 3 && i <= 5 ? "" : "2");
        text += line;
    }
    prompts.files = {{writeFile("gaps.csv", text)}};
    click(mainId::readCsvData);
    waitForRead();
    ASSERT_EQ(table.rowCount(), 8u);

    // An answer that cannot be read must fill nothing, yet it is offered again as the initial text
    // next time.
    prompts.texts = {std::string("soon")};
    click(mainId::fillBlanks);
    EXPECT_EQ(logLines().back(), "ERROR- " + readMaxGap("soon").problem + ".  Nothing was filled.");
    EXPECT_FALSE(table.row(2).present(0));

    // The limit is inclusive: the two-minute gap equals it and is filled, while the four-minute
    // gap stays blank as a whole.
    prompts.texts = {std::string("2m")};
    click(mainId::fillBlanks);
    ASSERT_EQ(prompts.textQuestions.size(), 2u);
    EXPECT_EQ(prompts.textQuestions[0].title, "Fill Blanks");
    EXPECT_EQ(prompts.textQuestions[0].initial, "") << "no limit at first";
    EXPECT_EQ(prompts.textQuestions[1].initial, "soon") << "the last answer comes back";
    EXPECT_TRUE(table.row(2).present(0)) << "a gap of two minutes is filled";
    EXPECT_FALSE(table.row(4).present(1)) << "a gap of four minutes is not";

    prompts.texts = {std::nullopt};
    click(mainId::fillBlanks);  // cancelled: nothing happens
    EXPECT_FALSE(table.row(4).present(1));
    click(mainId::fillBlanks);  // answered with the remembered "2m"
    EXPECT_EQ(prompts.textQuestions.back().initial, "2m");
}

TEST_F(WindowDetails, GapReportWritesTheGapLinesForTheSelectedInterval)
{
    std::string text = "Date,Time,T1\r\n";
    // Minutes 2 and 20 are neighbours in the file, which leaves an 18-minute hole to report.
    for (int i : {0, 1, 2, 20, 21})
        text += "12/14/2026,08:" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ":00,1\r\n";
    prompts.files = {{writeFile("gap.csv", text)}};
    click(mainId::readCsvData);
    waitForRead();
    // The expected lines come from calling the report directly with the interval set in the
    // window, so the test checks the menu action's wiring and not the wording. The assertion that
    // there are lines keeps two empty reports from passing as equal.
    MemoryLog expected;
    session.reportGaps(window.settings().readSettings().interval, expected);
    ASSERT_FALSE(expected.lines.empty());
    const std::size_t before = logLines().size();
    window.reportGapsAction()->trigger();
    const auto lines = logLines();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()),
              expected.lines);
}

TEST_F(WindowDetails, FillValueDialogShowsItsWholeItemAndEnterFills)
{
    {
        // Built while the table has no labels, and destroyed at the end of this block before
        // labels are added for the second dialog.
        FillValuesDlg empty(session, window.log(), &window);
        empty.show();
        auto* box = qobject_cast<QComboBox*>(empty.control(1038));
        const int text = box->fontMetrics().horizontalAdvance("NO LABELS ENTERED");
        EXPECT_GT(box->lineEdit()->width(), text) << "the item is not cut";
        // With the cursor at the start the box shows the beginning of the text, not its end.
        EXPECT_EQ(box->lineEdit()->cursorPosition(), 0);
        for (QWidget* w : empty.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(empty.rect().contains(w->geometry())) << w->objectName().toStdString();
    }
    table.labels = {"T1"};
    // The rows are created without setting a value, so T1 is absent everywhere and gets filled
    // whether or not the fill is limited to empty entries.
    for (int r = 0; r < 3; ++r)
        table.insertRow(OwnedRow(1'800'000'000 + 60 * r, 1));
    FillValuesDlg dialog(session, window.log(), &window);
    dialog.show();
    auto* value = qobject_cast<QLineEdit*>(dialog.control(1039));
    value->setFocus();
    value->setText("7");
    // Return commonly triggers a dialog's default button, which could close it. Here it must run
    // the fill, and the single result line shows that it ran exactly once.
    QTest::keyClick(value, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "Enter fills; it does not close the dialog";
    EXPECT_EQ(table.row(0).value(0), 7.0);
    auto* results = qobject_cast<QListWidget*>(dialog.control(1042));
    ASSERT_EQ(results->count(), 1);
}

TEST(SaveDialog, ANameWithoutExtensionGetsItInLowerCase)
{
    FileDialogState state;
    state.defaultExtension = "CSV";
    EXPECT_EQ(dialogSuffix(state), "csv");
}

}  // namespace
}  // namespace korvane
