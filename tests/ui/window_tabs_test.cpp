#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QProgressBar>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "logger_files.h"
#include "ui/column_heading.h"
#include "ui/plot_view.h"
#include "ui/table_grid_view.h"
#include "ui/window_geometry.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using test::loggerText;

class WindowTabs : public WindowTest {
protected:
    // The base class has built the window by now. Without snapping, readings a few seconds apart
    // stay separate rows, which the row counts below rely on.
    WindowTabs() { keepEveryReading(); }
    void readAndWait(const std::vector<std::string>& files)
    {
        // One dialog answer that holds all the files, so they are read as a single job; a list per
        // file would answer several dialogs.
        prompts.files = {files};
        click(mainId::readCsvData);
        waitForRead();
    }
    QListWidget* messages() const { return widget<QListWidget>(mainId::log); }
};

TEST_F(WindowTabs, TheWindowGrowsAndOnlyTheMessageAreaFollows)
{
    window.show();
    const QSize least = window.minimumSize();
    DialogUnits units(window.font());
    EXPECT_EQ(least, QSize(units.x(mainWindowWidth), units.y(mainWindowHeight)));
    std::map<int, QRect> places;
    // Controls without an id share 0 and cannot be told apart in the map. The message list is left
    // out because it sits in the area that is meant to grow.
    for (const ControlSpec& c : mainWindowLayout())
        if (c.id != 0 && c.id != mainId::log)
            places[c.id] = window.control(c.id)->geometry();

    window.resize(least.width() + 500, least.height() + 400);
    QCoreApplication::processEvents();
    const QRect area = window.tabs()->geometry();
    EXPECT_EQ(area.top(), units.y(113));
    EXPECT_EQ(area.left(), units.x(7));
    // QRect::right() is left + width - 1, hence the extra pixel: in a window 800 wide with margins
    // of 10, the area is 780 wide and ends at 789.
    EXPECT_EQ(area.right(), window.width() - units.x(7) - 1);
    // The window grew by 400 pixels; asking for more than 300 of them leaves some room for spacing
    // that depends on the font.
    EXPECT_GT(area.height(), units.y(150) + 300);
    for (const auto& [id, place] : places)
        EXPECT_EQ(window.control(id)->geometry(), place) << id;
    EXPECT_EQ(window.tabs()->tabText(0), "Messages");
    EXPECT_EQ(window.tabs()->tabText(1), "Data");
    EXPECT_EQ(window.tabs()->tabText(2), "Plot");
}

TEST(WindowGeometry, TheFirstSizeFitsAScreenAtTwiceTheScale)
{
    // At QT_SCALE_FACTOR=2 a 1920x1080 screen offers 960x540 of the window's pixels.
    DialogUnits units(dialogFont());
    // Leaves 944x492, which the first size must not exceed. On the roomy 4000x3000 screen below,
    // the window opens 150 dialog units taller than its minimum instead.
    const QSize available = QSize(960, 540) - QSize(16, 48);
    const QSize first = initialWindowSize(units, available);
    EXPECT_LE(first.width(), available.width());
    EXPECT_LE(first.height(), available.height());
    EXPECT_EQ(initialWindowSize(units, QSize(4000, 3000)).height(), units.y(mainWindowHeight + 150));
    // The same area without and with a progress bar. The bar takes its room from the bottom of the
    // tabs, so the lower edge of the whole stays where it was and nothing overlaps.
    const MessageAreaPlaces idle = messageAreaPlaces({800, 600}, units, 20, false);
    const MessageAreaPlaces busy = messageAreaPlaces({800, 600}, units, 20, true);
    EXPECT_EQ(idle.tabs.bottom(), busy.progress.bottom());
    EXPECT_LT(busy.tabs.bottom(), busy.progress.top());
}

// A read of 200,000 lines: the grid and the plot show the table as it stood
// when the read started, the progress bar says how far it has come, and at
// the end both show every row.
TEST_F(WindowTabs, GridAndPlotFollowTheTableAndHoldStillDuringARead)
{
    // Ten rows are the mark of the old table: as long as the grid reports 10 during the big read
    // below, it has not taken any new rows.
    readAndWait({writeFile("small.csv", loggerText(10))});
    TableGridModel& grid = window.grid()->grid();
    ASSERT_EQ(grid.rowCount(), 10);
    // The time comes first, then the two channels, so section 1 of the header belongs to label 0.
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.headerData(1, Qt::Horizontal).toString(), "T1");
    EXPECT_EQ(window.plot()->graphOf(0), nullptr) << "a plot nobody looks at is drawn when it is shown";
    window.show();
    window.tabs()->setCurrentWidget(window.plot());
    EXPECT_NE(window.plot()->graphOf(0), nullptr) << "the first channels are chosen after a read";
    EXPECT_NE(window.plot()->graphOf(1), nullptr);

    std::vector<std::string> files{writeFile("big.csv", loggerText(200000)), writeFile("more.csv", loggerText(20))};
    prompts.files = {files};
    click(mainId::readCsvData);
    // The click returns while the read still runs; if it had ended already, the loop below would
    // check nothing.
    ASSERT_TRUE(window.reading());
    std::vector<std::string> texts;
    std::vector<int> values;
    QElapsedTimer timer;
    timer.start();
    // Each pass handles events for about 5 ms and then samples the window. The end of the read
    // arrives through these events as well, so the state is asked again before the views are
    // checked.
    while (window.reading() && timer.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!window.reading())
            break;  // the views have just taken the new table
        EXPECT_EQ(grid.rowCount(), 10) << "the grid shows the table as it stood";
        EXPECT_TRUE(window.plot()->locked());
        EXPECT_FALSE(window.control(mainId::fillBlanks)->isEnabled());
        // The bar need not be visible from the first pass on, so only what a user could see is
        // collected.
        if (window.progressBar()->isVisible()) {
            texts.push_back(window.progressBar()->text().toStdString());
            values.push_back(window.progressBar()->value());
        }
    }
    ASSERT_FALSE(window.reading());
    EXPECT_FALSE(window.progressBar()->isVisible());
    EXPECT_EQ(grid.rowCount(), static_cast<int>(table.rowCount()));
    EXPECT_GT(table.rowCount(), 3000u);
    EXPECT_FALSE(window.plot()->locked());
    EXPECT_EQ(window.plot()->graphOf(0)->dataCount(), static_cast<int>(table.rowCount()));
    ASSERT_FALSE(texts.empty());
    // Equal neighbours pass, so the bar may pause, but it may not fall back when the second file
    // begins.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "the bar never starts again";
    // rfind with position 0 can match only at the start of the text, which makes this a test for
    // the prefix.
    EXPECT_EQ(texts.front().rfind("file 1 of 2 \u00b7 ", 0), 0u) << texts.front();
    for (const std::string& text : texts)
        EXPECT_NE(text.find('%'), std::string::npos) << text;
}

// A plot first looked at in the middle of a read shows the rows read before
// it, though it was hidden when they came.
TEST_F(WindowTabs, APlotOpenedDuringAReadShowsTheTableAsItStoodWhenTheReadStarted)
{
    window.show();
    readAndWait({writeFile("small.csv", loggerText(10))});
    ASSERT_EQ(table.rowCount(), 10u);
    prompts.files = {{writeFile("big.csv", loggerText(200000))}};
    click(mainId::readCsvData);
    ASSERT_TRUE(window.reading());
    // The plot is shown for the first time here, with the read under way, so it has to draw from
    // the ten rows kept from before and not from the table being filled.
    window.tabs()->setCurrentWidget(window.plot());
    ASSERT_NE(window.plot()->graphOf(0), nullptr);
    EXPECT_EQ(window.plot()->graphOf(0)->dataCount(), 10);
    waitForRead();
    EXPECT_EQ(window.plot()->graphOf(0)->dataCount(), static_cast<int>(table.rowCount()));
}

TEST_F(WindowTabs, AHeadingsTipSaysWhatTheFilesHeaderSaidOfTheColumn)
{
    readAndWait({writeFile("stations.csv", "Date;Time;Temp;Temp;Hum\r\n;;Station A;Station B;Station B\r\n"
                                           ";;Analog;Analog;Analog\r\n13.03.2021;10:00:00;1,5;2,5;40\r\n"
                                           "13.03.2021;10:01:00;1,6;2,6;41\r\n13.03.2021;10:02:00;1,7;2,7;42\r\n")});
    ASSERT_EQ(table.rowCount(), 3u);
    TableGridModel& grid = window.grid()->grid();
    EXPECT_EQ(grid.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), "Station B.Temp\nStation B, Analog");
    EXPECT_EQ(grid.headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString(), "Hum\nStation B, Analog");
}

TEST_F(WindowTabs, TheGridShowsUnitsTheDateFormatAndEmptyCells)
{
    readAndWait({writeFile("units.csv", "Date,Time,T1,T2\r\n12/14/2026,08:00:00,1,\r\n12/14/2026,08:00:10,2,3\r\n")});
    // Units run parallel to the labels: "°C" goes with T1 and "kPa" with T2. Writing them straight
    // into the table tells the window nothing, so the grid needs the command below to notice.
    table.units = {"°C", "kPa"};
    click(mainId::fillBlanks);  // any command that changes the table refreshes the views
    TableGridModel& grid = window.grid()->grid();
    EXPECT_EQ(grid.headerData(1, Qt::Horizontal).toString(), columnHeading(table.labels, table.units, 0));
    EXPECT_NE(grid.headerData(2, Qt::Horizontal).toString().indexOf("kPa"), -1);
    // The cell holds date and time; its first ten characters are the date.
    EXPECT_EQ(grid.data(grid.index(0, 0)).toString().left(10), "12/14/2026");
    choose(mainId::dateFormat, 2);
    EXPECT_EQ(grid.dateFormat(), window.settings().saveSettings().dateFormat);
    EXPECT_NE(grid.data(grid.index(0, 0)).toString().left(10), "12/14/2026");
}

TEST_F(WindowTabs, ASaveRunsOnTheWorkingThreadWithProgressAndMarksTheTableSaved)
{
    // Large enough that the save is still running when the click returns, so that the locked
    // buttons and the progress text can be observed.
    readAndWait({writeFile("big.csv", loggerText(200000))});
    EXPECT_TRUE(window.tableUnsaved());
    const std::string out = (folder / "out.csv").string();
    prompts.files = {{out}};
    window.show();
    click(mainId::saveCsv);
    ASSERT_TRUE(window.reading()) << "the save runs on the working thread";
    EXPECT_TRUE(window.progressBar()->isVisible());
    EXPECT_FALSE(window.control(mainId::readCsvData)->isEnabled());
    EXPECT_FALSE(window.control(mainId::clearCsvData)->isEnabled());
    std::vector<std::string> texts;
    while (window.reading()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        texts.push_back(window.progressBar()->text().toStdString());
    }
    settle();
    EXPECT_EQ(texts.front().rfind("saving \u00b7 ", 0), 0u) << texts.front();
    EXPECT_TRUE(window.control(mainId::readCsvData)->isEnabled());
    EXPECT_FALSE(window.tableUnsaved());
    EXPECT_EQ(logLines().back(), "Saved data to CSV file '" + out + "'.");
    const std::string text = readFile(out);
    // One line break for the heading and one for each row: a table of 10 rows gives 11.
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), table.rowCount() + 1);
}

TEST_F(WindowTabs, TheMessageListFollowsNewLinesOnlyWhileAtItsEnd)
{
    window.show();
    QScrollBar* bar = messages()->verticalScrollBar();
    // More lines than the list can show; without a scroll range, its top and its end would be the
    // same position and the checks below would prove nothing.
    for (int i = 0; i < 200; ++i)
        window.log().append(Severity::info, "line " + std::to_string(i));
    QCoreApplication::processEvents();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    bar->setValue(0);
    for (int i = 0; i < 50; ++i)
        window.log().append(Severity::info, "more");
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 0) << "left where the user scrolled";

    // Back at the end, the list has to follow again: leaving the end pauses the following and does
    // not switch it off for good.
    bar->setValue(bar->maximum());
    window.log().append(Severity::info, "last");
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(WindowTabs, WarningsAndErrorsCarryIconsAndSelectedLinesCopy)
{
    window.log().append(Severity::info, "fine");
    window.log().append(Severity::warning, "careful");
    window.log().append(Severity::error, "ERROR- lost");
    QListWidget* list = messages();
    // Counting back from the end keeps the banner's lines out of the indices: n - 3 is the plain
    // line, n - 2 the warning and n - 1 the error.
    const int n = list->count();
    EXPECT_TRUE(list->item(n - 3)->icon().isNull());
    EXPECT_FALSE(list->item(n - 2)->icon().isNull());
    EXPECT_FALSE(list->item(n - 1)->icon().isNull());

    window.show();
    // Keyboard focus goes to a widget of the active window, so the copy shortcut waits until the
    // window is active.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.tabs()->setCurrentIndex(0);
    list->setFocus();
    list->clearSelection();
    list->item(n - 2)->setSelected(true);
    list->item(n - 1)->setSelected(true);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "careful\nERROR- lost");
}

TEST_F(WindowTabs, SaveMessagesWritesTheLogAsText)
{
    window.log().append(Severity::info, "one more");
    const std::string path = (folder / "messages.txt").string();
    prompts.files = {{path}};
    // Taken before the save, because the save logs a line of its own that is not part of the file.
    const std::vector<std::string> before = logLines();
    window.saveMessagesAction()->trigger();
    ASSERT_EQ(prompts.fileRequests.back().kind, FileDialogKind::save);
    EXPECT_EQ(prompts.fileRequests.back().state.defaultExtension, "txt");
    std::string expected;
    for (const std::string& line : before)
        expected += line + "\r\n";
    EXPECT_EQ(readFile(path), expected);
    EXPECT_EQ(logLines().back(), "Saved the messages to '" + path + "'.");

    // The folder does not exist, so the file cannot be opened, and the failure has to show up in
    // the log.
    prompts.files = {{(folder / "no-such-folder" / "m.txt").string()}};
    window.saveMessagesAction()->trigger();
    EXPECT_EQ(logLines().back().rfind("ERROR- The messages could not be saved to ", 0), 0u) << logLines().back();
}

// Close, Enter, Esc and the close box ask before a table that was changed
// since its last save is thrown away.
TEST_F(WindowTabs, EveryWayOutAsksBeforeDiscardingUnsavedRows)
{
    readAndWait({writeFile("rows.csv", loggerText(30))});
    const std::size_t rows = table.rowCount();
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Four ways out, none with an answer queued in `prompts.discard`. The window has to stay open
    // after each one, or the next would have nothing to close and the count of four questions
    // would fall short.
    click(mainId::close);
    QTest::keyClick(&window, Qt::Key_Escape);
    messages()->setFocus();
    QTest::keyClick(messages(), Qt::Key_Return);
    window.close();
    EXPECT_TRUE(window.isVisible()) << "each question was cancelled";
    ASSERT_EQ(prompts.discardQuestions.size(), 4u);
    for (const auto& q : prompts.discardQuestions)
        EXPECT_EQ(q.text, "Discard the table of " + std::to_string(rows) + " rows?");

    // A single yes is enough, since the window closes on the first question.
    prompts.discard = {true};
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST_F(WindowTabs, ASavedTableClosesWithoutAQuestionUntilItChangesAgain)
{
    readAndWait({writeFile("rows.csv", loggerText(30))});
    prompts.files = {{(folder / "saved.csv").string()}};
    click(mainId::saveCsv);
    waitForRead();
    EXPECT_FALSE(window.tableUnsaved());
    click(mainId::fillBlanks);
    EXPECT_TRUE(window.tableUnsaved()) << "a fill changes the table";
    click(mainId::clearCsvData);
    EXPECT_FALSE(window.tableUnsaved()) << "an empty table loses nothing";
    window.show();
    click(mainId::close);
    // Covers the clear as well as the close: neither may have asked to discard.
    EXPECT_TRUE(prompts.discardQuestions.empty());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WindowTabs, FilesNamedAtStartAreReadAsADropOfThem)
{
    const std::string a = writeFile("a.csv", loggerText(5));
    const std::string b = writeFile("b.csv", loggerText(5, "Date,Time,T3,T4"));
    window.readAtStart({a, b});
    settle();
    waitForRead();
    // The count is 5 and not 10: the second file, with headings T3 and T4, adds no rows of its
    // own.
    EXPECT_EQ(table.rowCount(), 5u);
    EXPECT_TRUE(logHas("Finished reading files"));
    EXPECT_EQ(window.grid()->grid().rowCount(), 5);
}

}  // namespace
}  // namespace korvane
