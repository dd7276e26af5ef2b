#include <set>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>

#include "window_fixture.h"

namespace korvane {
namespace {

// A logger file of `lines` readings ten seconds apart, two channels.
std::string loggerText(int lines, const std::string& header = "Date,Time,T1,T2")
{
    std::string text = header + "\r\n";
    for (int i = 0; i < lines; ++i) {
        int s = 8 * 3600 + i * 10;
        char line[64];
        std::snprintf(line, sizeof line, "12/%02d/2026,%02d:%02d:%02d,%d,%d\r\n", 14 + s / 86400, s / 3600 % 24,
                      s / 60 % 60, s % 60, i % 50, i % 7);
        text += line;
    }
    return text;
}

class ReadCommands : public WindowTest {
protected:
    // Drops the files onto the window as a file manager does.
    void drop(const std::vector<std::string>& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const auto& p : paths)
            urls << QUrl::fromLocalFile(QString::fromStdString(p));
        data.setUrls(urls);
        QPoint centre = window.rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &dropped);
        settle();
    }
    bool idle()
    {
        for (int id : controlsLockedWhileReading())
            if (!window.control(id)->isEnabled())
                return false;
        return widget<QPushButton>(mainId::readCsvData)->text() == "&Read CSV Data" &&
               !window.readingHost().state().readBusy && window.progressBar()->isHidden();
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
    prompts.files = {files};
    click(mainId::readCsvData);

    const auto& request = prompts.fileRequests.at(0);
    EXPECT_EQ(request.state.title, "Find CSV Datafile");
    EXPECT_TRUE(request.state.multiSelect && request.state.mustExist);
    EXPECT_EQ(widget<QLineEdit>(mainId::dataPath)->text().toStdString(), folder.string());
    EXPECT_TRUE(logHas("Entered file '" + folder.string() + "'"));
    auto lines = logLines();
    auto pos = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) - lines.begin(); };
    EXPECT_LT(pos("Reading file " + files[0]), pos("Reading file " + files[1]));
    EXPECT_LT(pos("Reading file " + files[1]), pos("Reading file " + files[2]));
    EXPECT_EQ(count("Finished reading file."), 3u);
    EXPECT_EQ(lines.back().rfind("Elapsed time for read: ", 0), 0u);
    EXPECT_EQ(selectedRow(), static_cast<int>(lines.size()) - 1);
    EXPECT_EQ(table.labels, (std::vector<std::string>{"T1", "T2"}));  // the first file's labels
    EXPECT_GT(table.rowCount(), 0u);
    EXPECT_TRUE(idle());
    EXPECT_EQ(window.fileDialog().initialFolder, folder.string());
}

TEST_F(ReadCommands, OneFileShowsItsPathAndACancelReadsNothing)
{
    std::string file = writeFile("one.csv", loggerText(3));
    prompts.files = {{file}};
    click(mainId::readCsvData);
    EXPECT_EQ(widget<QLineEdit>(mainId::dataPath)->text().toStdString(), file);

    click(mainId::readCsvData);  // no answer queued: cancelled
    EXPECT_EQ(logLines().back(), "ERROR- CSV file name not entered");
    EXPECT_EQ(selectedRow(), static_cast<int>(logLines().size()) - 1);
    EXPECT_TRUE(idle());
}

TEST_F(ReadCommands, AFailedReadLeavesTheWindowIdleAndGoesOn)
{
    std::vector<std::string> files{writeFile("bad.csv", std::string("\x01\x02garbage\0\xff\r\n", 14)),
                                   writeFile("good.csv", loggerText(4))};
    prompts.files = {files};
    click(mainId::readCsvData);
    EXPECT_EQ(count("There was an error while reading data."), 1u);
    EXPECT_EQ(count("Finished reading file."), 1u);
    EXPECT_TRUE(idle());
    prompts.files = {{files[1]}};
    click(mainId::readCsvData);  // a new read starts normally
    EXPECT_EQ(count("Finished reading file."), 2u);
}

TEST_F(ReadCommands, StopReadingConfirmedMidFileStopsThatFileOnly)
{
    const int lines = 20000;
    std::vector<std::string> files{writeFile("big.csv", loggerText(lines)), writeFile("next.csv", loggerText(5))};
    choose(mainId::interval, 0);  // keep every reading
    prompts.files = {files};
    prompts.yesNo = {true};
    bool lockedDuringRead = false;
    std::set<int> disabled;
    QTimer::singleShot(0, [&] {  // runs from the pump, in the middle of the big file
        for (const ControlSpec& control : mainWindowLayout())
            if (control.id != 0 && !control.hidden && !window.control(control.id)->isEnabled())
                disabled.insert(control.id);
        lockedDuringRead =
            widget<QPushButton>(mainId::readCsvData)->text() == "Stop Reading" && !window.progressBar()->isHidden();
        click(mainId::readCsvData);
    });
    click(mainId::readCsvData);
    EXPECT_TRUE(lockedDuringRead);
    // Exactly the twelve, beside the pickers that are off until their boxes are ticked.
    std::set<int> expected(controlsLockedWhileReading().begin(), controlsLockedWhileReading().end());
    EXPECT_EQ(expected.size(), 12u);
    expected.insert({mainId::startEval, mainId::endEval, mainId::writeStartDate});
    EXPECT_EQ(disabled, expected);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Are you sure you want to stop data input?");
    EXPECT_EQ(count("Data entry stopped by manual command."), 1u);
    EXPECT_EQ(count("Finished reading file."), 1u);  // the second file
    EXPECT_LT(table.rowCount(), static_cast<std::size_t>(lines));
    EXPECT_FALSE(window.readingHost().state().stopRequested);
    EXPECT_TRUE(idle());
}

TEST_F(ReadCommands, NoToTheStopQuestionChangesNothingAndCloseWaitsForTheRead)
{
    const int lines = 20000;
    std::string file = writeFile("big.csv", loggerText(lines));
    choose(mainId::interval, 0);
    prompts.files = {{file}};
    prompts.yesNo = {false};
    window.show();
    bool stillOpen = false;
    std::string labelFile = writeFile("labels.csv", "Date,Time,Z1\r\n");
    QTimer::singleShot(0, [&] {
        click(mainId::readCsvData);  // answered No
        click(mainId::labelsOnly);
        drop({labelFile});  // turned away: it would rename the columns being read
        click(mainId::close);
        stillOpen = window.isVisible();
    });
    click(mainId::readCsvData);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(table.labels, (std::vector<std::string>{"T1", "T2"}));
    EXPECT_TRUE(widget<QCheckBox>(mainId::labelsOnly)->isChecked());
    EXPECT_EQ(count("Finished reading file."), 1u);
    EXPECT_EQ(table.rowCount(), static_cast<std::size_t>(lines));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(ReadCommands, DroppedFilesAreReadAsDataEvenXmlNames)
{
    std::vector<std::string> files{writeFile("one.csv", loggerText(4)), writeFile("two.xml", loggerText(4))};
    drop(files);
    EXPECT_EQ(count("Finished reading file."), 2u);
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
    drop(files);
    EXPECT_EQ(table.labels, (std::vector<std::string>{"A1", "A2", "B1"}));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "A1, A2, B1 ");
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

    click(mainId::readLabelTemplate);  // cancelled
    EXPECT_TRUE(logHas("ERROR: Label file name not entered."));

    drop({writeFile("data.csv", loggerText(3))});
    click(mainId::clearCsvData);
    EXPECT_EQ(table.rowCount(), 0u);
    EXPECT_TRUE(table.labels.empty());
    drop({writeFile("data2.csv", loggerText(3))});
    EXPECT_EQ(table.labels, (std::vector<std::string>{"T1", "T2"}));
    EXPECT_TRUE(logHas("Column label template not found- will use current file as template."));
}

}  // namespace
}  // namespace korvane
