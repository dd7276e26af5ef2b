/*
 * Tests reading files through the main window, started by the read button, by a drop or by the
 * label template button, and what stopping, closing or changing a setting does to a read under
 * way. A test writes its files, queues the prompt answers and then clicks or drops. A data read
 * goes on while the event loop runs, so waitForRead comes before the checks of its final table and
 * log. The tests that step into a running read use files of 200,000 lines, so that it is still
 * going when they act.
 */
#include <set>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>

#include "core/data_row.h"

#include "logger_files.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using test::loggerText;

class ReadCommands : public WindowTest {
protected:
    // Drops the files onto the window as a file manager does.
    void drop(const std::vector<std::string>& paths)
    {
        // The events hold only a pointer to the data, so it has to outlive both of them.
        QMimeData data;
        QList<QUrl> urls;
        for (const auto& p : paths)
            urls << QUrl::fromLocalFile(QString::fromStdString(p));
        data.setUrls(urls);
        QPoint centre = window.rect().center();
        // Qt hands a drop only to a widget that accepted the drag when it entered, so the enter
        // event is sent and checked first.
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &dropped);
        settle();
    }
    // Drops the files and lets the read they start end.
    void dropAndWait(const std::vector<std::string>& paths)
    {
        drop(paths);
        waitForRead();
    }
    // Clicks the read button, answered with `files`, and lets the read end.
    void readAndWait(const std::vector<std::string>& files)
    {
        // Assigning replaces answers left over from before; the inner list is the one answer,
        // naming all the files.
        prompts.files = {files};
        click(mainId::readCsvData);
        waitForRead();
    }
    // True when the window is back as it was before a read: locked controls enabled, the button's
    // first text, no read running and no progress bar.
    bool idle()
    {
        for (int id : controlsLockedWhileReading())
            if (!window.control(id)->isEnabled())
                return false;
        // isHidden looks at the bar's own state and so also works in a window that was never
        // shown, where isVisible would be false either way.
        return widget<QPushButton>(mainId::readCsvData)->text() == "&Read CSV Data" && !window.reading() &&
               window.progressBar()->isHidden();
    }
    std::size_t count(const std::string& line) const
    {
        auto lines = logLines();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
};

TEST_F(ReadCommands, ReadsChosenFilesInOrderAndShowsTheFolder)
{
    std::vector<std::string> files{writeFile("a.csv", loggerText(6)), writeFile("b.csv", loggerText(6)),
                                   writeFile("c.csv", loggerText(6, "Date,Time,T3"))};
    readAndWait(files);

    const auto& request = prompts.fileRequests.at(0);
    EXPECT_EQ(request.state.title, "Find CSV Datafile");
    EXPECT_TRUE(request.state.multiSelect && request.state.mustExist);
    // Several files show as their folder; a single one shows with its full path, as the next test
    // checks.
    EXPECT_EQ(widget<QLineEdit>(mainId::dataPath)->text().toStdString(), folder.string());
    EXPECT_TRUE(logHas("Entered file '" + folder.string() + "'"));
    auto lines = logLines();
    // Gives the position of the first equal line, enough here because each "Reading file" line
    // names its own file.
    auto pos = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) - lines.begin(); };
    EXPECT_LT(pos("Reading file " + files[0]), pos("Reading file " + files[1]));
    EXPECT_LT(pos("Reading file " + files[1]), pos("Reading file " + files[2]));
    EXPECT_EQ(count("Finished reading file."), 3u);
    // rfind with position 0 looks only at the start, so this asks whether the line begins with the
    // text; the time after it varies.
    EXPECT_EQ(lines.back().rfind("Elapsed time for read: ", 0), 0u);
    // The selection follows the newest line of the log.
    EXPECT_EQ(selectedRow(), static_cast<int>(lines.size()) - 1);
    EXPECT_EQ(table.labels, (std::vector<std::string>{"T1", "T2"}));  // the first file's labels
    EXPECT_GT(table.rowCount(), 0u);
    EXPECT_TRUE(idle());
    EXPECT_EQ(window.fileDialog().initialFolder, folder.string());
}

TEST_F(ReadCommands, OneFileShowsItsPathAndACancelReadsNothing)
{
    std::string file = writeFile("one.csv", loggerText(3));
    readAndWait({file});
    EXPECT_EQ(widget<QLineEdit>(mainId::dataPath)->text().toStdString(), file);

    click(mainId::readCsvData);  // no answer queued: cancelled
    EXPECT_EQ(logLines().back(), "ERROR- CSV file name not entered");
    EXPECT_EQ(selectedRow(), static_cast<int>(logLines().size()) - 1);
    EXPECT_TRUE(idle());
}

TEST_F(ReadCommands, AFailedReadLeavesTheWindowIdleAndGoesOn)
{
    // The length is given because of the NUL inside: a string made from the literal alone would
    // end there.
    std::vector<std::string> files{writeFile("bad.csv", std::string("\x01\x02garbage\0\xff\r\n", 14)),
                                   writeFile("good.csv", loggerText(4))};
    readAndWait(files);
    // The bad file gives one error and the good one is still read, so either message comes once.
    EXPECT_EQ(count("There was an error while reading data."), 1u);
    EXPECT_EQ(count("Finished reading file."), 1u);
    EXPECT_TRUE(idle());
    readAndWait({files[1]});  // a new read starts normally
    EXPECT_EQ(count("Finished reading file."), 2u);
}

TEST_F(ReadCommands, StopReadingConfirmedMidFileStopsThatFileOnly)
{
    // The read must still be running at the second click; with a short file that click would start
    // a new read and not stop one.
    const int lines = 200000;
    std::vector<std::string> files{writeFile("big.csv", loggerText(lines)), writeFile("next.csv", loggerText(5))};
    choose(mainId::interval, 0);  // keep every reading
    prompts.files = {files};
    // Queued now for the stop question, which comes only with the second click.
    prompts.yesNo = {true};
    click(mainId::readCsvData);
    ASSERT_TRUE(window.reading());
    std::set<int> disabled;
    // Hidden controls and those without an id are left out, so the set can be compared with the
    // locked ones.
    for (const ControlSpec& control : mainWindowLayout())
        if (control.id != 0 && !control.hidden && !window.control(control.id)->isEnabled())
            disabled.insert(control.id);
    EXPECT_EQ(widget<QPushButton>(mainId::readCsvData)->text(), "Stop Reading");
    EXPECT_FALSE(window.progressBar()->isHidden());
    // Exactly the twelve, beside the pickers that are off until their boxes are ticked.
    std::set<int> expected(controlsLockedWhileReading().begin(), controlsLockedWhileReading().end());
    EXPECT_EQ(expected.size(), 12u);
    expected.insert({mainId::startEval, mainId::endEval, mainId::writeStartDate});
    EXPECT_EQ(disabled, expected);
    click(mainId::readCsvData);  // "Stop Reading", answered Yes
    waitForRead();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Are you sure you want to stop data input?");
    EXPECT_EQ(count("Data entry stopped by manual command."), 1u);
    EXPECT_EQ(count("Finished reading file."), 1u);  // the second file
    // The stopped file does not get all its rows into the table. The five of next.csv are far too
    // few to make up for that.
    EXPECT_LT(table.rowCount(), static_cast<std::size_t>(lines));
    EXPECT_TRUE(idle());
}

TEST_F(ReadCommands, TheListShowsLinesWhileAReadRuns)
{
    std::vector<std::string> files;
    for (const char* name : {"a.csv", "b.csv", "c.csv"})
        files.push_back(writeFile(name, loggerText(100000)));
    const int before = widget<QListWidget>(mainId::log)->count();
    prompts.files = {files};
    click(mainId::readCsvData);
    bool grewWhileReading = false;
    QElapsedTimer timer;
    timer.start();
    // The loop gives up after 60 seconds, so a read that hangs fails the test instead of blocking
    // it.
    while (window.reading() && timer.elapsed() < 60000) {
        // The event loop gets about 5 ms at a time, so the list is looked at many times during the
        // read.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // reading() is asked again after the events, since they may have ended the read; lines
        // that appear only at its end do not count.
        if (window.reading() && widget<QListWidget>(mainId::log)->count() > before + 2)
            grewWhileReading = true;
    }
    waitForRead();
    EXPECT_TRUE(grewWhileReading);
    EXPECT_EQ(count("Finished reading file."), 3u);
}

TEST_F(ReadCommands, NoToTheStopQuestionChangesNothingAndCloseStopsTheReadPromptly)
{
    const int lines = 200000;
    std::string file = writeFile("big.csv", loggerText(lines));
    choose(mainId::interval, 0);
    prompts.files = {{file}};
    prompts.yesNo = {false};
    window.show();
    std::string labelFile = writeFile("labels.csv", "Date,Time,Z1\r\n");
    click(mainId::readCsvData);
    ASSERT_TRUE(window.reading());
    click(mainId::readCsvData);  // answered No
    EXPECT_TRUE(window.reading());
    click(mainId::labelsOnly);
    drop({labelFile});  // turned away: it would rename the columns being read
    // A drop that is taken unticks the box, so the tick still being there shows that this one was
    // turned away.
    EXPECT_TRUE(widget<QCheckBox>(mainId::labelsOnly)->isChecked());
    QElapsedTimer timer;
    timer.start();
    // Answers the question that closing during a read brings up.
    prompts.discard = {true};
    click(mainId::close);
    // Closing must not wait for the rest of the 200,000 lines.
    EXPECT_LT(timer.elapsed(), 1000);
    ASSERT_EQ(prompts.discardQuestions.size(), 1u);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.reading());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // Z1 from the dropped label file has not got in.
    EXPECT_EQ(table.labels, (std::vector<std::string>{"T1", "T2"}));
    EXPECT_LT(table.rowCount(), static_cast<std::size_t>(lines));
    EXPECT_EQ(count("Finished reading file."), 0u);
}

TEST_F(ReadCommands, ASettingChangedDuringAReadAppliesFromTheNextFile)
{
    std::vector<std::string> files{writeFile("big.csv", loggerText(200000)),
                                   writeFile("next.csv", loggerText(3, "Date,Time,T1,T2"))};
    prompts.files = {files};
    click(mainId::readCsvData);   // one-minute rows
    choose(mainId::interval, 0);  // "No Interval", while the first file is read
    waitForRead();
    // The first file's rows are whole minutes; the second file's lines keep their ten seconds.
    std::size_t offMinute = 0;
    for (const DataRow& row : std::as_const(table))
        offMinute += row.time % 60 != 0;
    // The second file has readings at 08:00:00, 08:00:10 and 08:00:20. The last two are off the
    // minute, and the first file must add none.
    EXPECT_EQ(offMinute, 2u);
}

TEST_F(ReadCommands, MessagesOfATwoFileReadStayInOrderWhenTheFirstFails)
{
    // An empty file is the one that fails here.
    std::vector<std::string> files{writeFile("bad.csv", ""), writeFile("good.csv", loggerText(3))};
    readAndWait(files);
    auto lines = newLines();
    auto pos = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) - lines.begin(); };
    EXPECT_LT(pos("Reading file " + files[0]), pos("There was an error while reading data."));
    EXPECT_LT(pos("There was an error while reading data."), pos("Reading file " + files[1]));
    // Only the good file gives a "Finished" line, so its first match is the right one.
    EXPECT_LT(pos("Reading file " + files[1]), pos("Finished reading file."));
    EXPECT_EQ(lines.back().rfind("Elapsed time for read: ", 0), 0u);
}

TEST_F(ReadCommands, DroppedFilesAreReadAsDataOrXmlByTheirNames)
{
    std::vector<std::string> files{writeFile("one.csv", loggerText(4)), writeFile("two.xml", "<a>x</a>\r\n")};
    dropAndWait(files);
    // The XML file reports its element count in a line of its own, so only the CSV file adds to
    // this count.
    EXPECT_EQ(count("Finished reading file."), 1u);
    EXPECT_TRUE(logHas("Read 1 XML elements from '" + files[1] + "'."));
    // A drop ends with this line, where a read from the button ends with the elapsed time.
    EXPECT_EQ(logLines().back(), "Finished reading files");
    EXPECT_EQ(selectedRow(), static_cast<int>(logLines().size()) - 1);
    EXPECT_GT(table.rowCount(), 0u);
    EXPECT_TRUE(idle());
    EXPECT_EQ(window.fileDialog().initialFolder, folder.string());
}

TEST_F(ReadCommands, LabelsOnlyDropBuildsTheTemplateAndFillsTheClipboard)
{
    std::vector<std::string> files{writeFile("b.csv", "Date,Time,B1,A1\r\n"), writeFile("a.csv", "Date,A1,A2\r\n")};
    click(mainId::labelsOnly);
    // A plain drop without waitForRead is enough: the labels are expected as soon as it returns.
    drop(files);
    // Labels of both files are merged: A1, found in both, stands once, the order is sorted and not
    // that of the files, and Date and Time are left out.
    EXPECT_EQ(table.labels, (std::vector<std::string>{"A1", "A2", "B1"}));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "A1, A2, B1 ");
    // The mode lasts for one drop and then switches itself off.
    EXPECT_FALSE(widget<QCheckBox>(mainId::labelsOnly)->isChecked());
    EXPECT_TRUE(logHas("Label template mode disabled."));
    EXPECT_EQ(table.rowCount(), 0u);
    EXPECT_TRUE(idle());
}

TEST_F(ReadCommands, LabelTemplateThenClearThenReadAdoptsTheFileLabels)
{
    prompts.files = {{writeFile("template.csv", "Date,Time,X,Y\r\n")}};
    click(mainId::readLabelTemplate);
    EXPECT_EQ(table.labels, (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(prompts.fileRequests[0].state.title, "Find Label Template File");
    EXPECT_FALSE(prompts.fileRequests[0].state.multiSelect);

    // The one queued answer is used up, so this prompt counts as cancelled.
    click(mainId::readLabelTemplate);  // cancelled
    EXPECT_TRUE(logHas("ERROR: Label file name not entered."));

    dropAndWait({writeFile("data.csv", loggerText(3))});
    // Clearing takes the labels away along with the rows, so the next file finds no template and
    // its own labels are used.
    click(mainId::clearCsvData);
    EXPECT_EQ(table.rowCount(), 0u);
    EXPECT_TRUE(table.labels.empty());
    dropAndWait({writeFile("data2.csv", loggerText(3))});
    EXPECT_EQ(table.labels, (std::vector<std::string>{"T1", "T2"}));
    EXPECT_TRUE(logHas("Column label template not found- will use current file as template."));
}

}  // namespace
}  // namespace korvane
