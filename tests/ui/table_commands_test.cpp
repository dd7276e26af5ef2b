/*
 * Drives the main window's table and save commands as a user would, by clicking controls found by
 * id, and checks the table, the log list and the files that result. Answers to file and
 * confirmation prompts are queued in `prompts` before the click that needs them, and the requests
 * it recorded are read afterwards. The Fill Value dialog is modal, so its steps are scheduled
 * before the button is clicked. CSV saves run on a working thread and must be waited for before
 * their files are read.
 */
#include <QApplication>
#include <QTimer>

#include "core/owned_row.h"
#include "ui/fill_values_dlg.h"
#include "window_fixture.h"

namespace korvane {
namespace {

// A table with the given labels and `rows` one-minute rows; entry i of row r
// holds r + i, except where `absent` says (row, column) is missing.
void fillTable(TimeSeriesTable& table, std::vector<std::string> labels, int rows,
               std::vector<std::pair<int, int>> absent = {})
{
    // The labels go in first because each row is sized from them. With two labels, row 2 holds 2
    // and 3 at 120 seconds after the first row.
    table.labels = std::move(labels);
    for (int r = 0; r < rows; ++r) {
        OwnedRow row(1'800'000'000 + 60 * r, table.labels.size());
        for (std::size_t i = 0; i < table.labels.size(); ++i)
            if (std::find(absent.begin(), absent.end(), std::pair<int, int>(r, static_cast<int>(i))) == absent.end())
                row.set(i, r + static_cast<double>(i));
        table.insertRow(std::move(row));
    }
}

using TableCommands = WindowTest;

TEST_F(TableCommands, PreviewConvertAndFillBlanksReportInTheLog)
{
    // Only Flow in row 1 is left out; the preview prints that entry as -999.00.
    fillTable(table, {"RoomTmp", "Flow"}, 3, {{1, 1}});
    click(mainId::previewData);
    EXPECT_EQ(newLines(),
              (std::vector<std::string>{"RoomTmp, Flow", " 0.00,  1.00", " 1.00, -999.00", " 2.00,  3.00"}));
    // Of the two labels only RoomTmp contains "Tmp", so one column is converted: row 1 goes from 1
    // to 1 * 1.8 + 32 = 33.8 and Flow keeps its values.
    choose(mainId::conversion, 7);  // C -> F, mask "Tmp"
    click(mainId::convertUnits);
    EXPECT_DOUBLE_EQ(table.row(1).value(0), 1 * 1.8 + 32);
    EXPECT_TRUE(logHas("Conversion selected: C -> F"));
    EXPECT_EQ(logLines()[static_cast<std::size_t>(selectedRow())],
              "Conversion completed.  Converted data in 1 columns.");

    // The one blank, Flow in row 1, has values on both sides, hence a single replacement.
    // Afterwards the selection must stand on the newest log line.
    click(mainId::fillBlanks);
    EXPECT_TRUE(table.row(1).present(1));
    EXPECT_EQ(logLines().back(), " -> Filling empty data: 1 replacements");
    EXPECT_EQ(selectedRow(), static_cast<int>(logLines().size()) - 1);
}

TEST_F(TableCommands, EmptyMaskConvertsNothing)
{
    fillTable(table, {"RoomTmp"}, 1);
    // The mask is cleared explicitly, so the click has to end in the error line and leave the
    // value at 0 instead of 32.
    widget<QLineEdit>(mainId::labelMask)->setText("");
    click(mainId::convertUnits);
    EXPECT_EQ(newLines().back(), "ERROR- no label mask.  Please enter a label mask.  No conversion was performed.");
    EXPECT_EQ(table.row(0).value(0), 0.0);
}

// Runs the Fill Value dialog from the main window's button, letting `work`
// drive it while it is open.
template <typename Work>
void withFillDialog(CKorvaneDlg& window, Work work)
{
    // The click below does not return while the modal dialog is open, so the work is queued first
    // and runs from the dialog's own event loop. The final accept() closes the dialog and lets the
    // click return. An assertion in here leaves only this lambda, not the calling test.
    QTimer::singleShot(0, [work] {
        auto* dialog = qobject_cast<FillValuesDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        work(*dialog);
        dialog->accept();
    });
    qobject_cast<QPushButton*>(window.control(mainId::fillValue))->click();
}

// Returns the result list from top to bottom as displayed, so a caller can check its order too. It
// has to be called while the dialog is still open.
std::vector<std::string> listLines(FillValuesDlg& dialog)
{
    auto* list = qobject_cast<QListWidget*>(dialog.control(1042));
    std::vector<std::string> lines;
    for (int i = 0; i < list->count(); ++i)
        lines.push_back(list->item(i)->text().toStdString());
    return lines;
}

TEST_F(TableCommands, FillValueDialogFillsMatchingColumnsAndListsResultsSorted)
{
    // T1 lacks its value in row 2 and is also a part of the label T10. The first fill, limited to
    // empty entries, therefore changes 1 value; the second, without the limit, changes 2 columns *
    // 4 rows = 8. X has no blanks, so the third finds nothing to change.
    fillTable(table, {"T1", "T10", "X"}, 4, {{2, 0}});
    // Results are copied out of the dialog and compared after it has closed.
    std::vector<std::string> lines;
    bool allEnabled = false;
    withFillDialog(window, [&](FillValuesDlg& d) {
        auto* box = qobject_cast<QComboBox*>(d.control(1038));
        allEnabled = box->count() == 3 && box->currentText() == "T1" && d.control(1040)->isEnabled();
        qobject_cast<QLineEdit*>(d.control(1039))->setText("3");
        qobject_cast<QCheckBox*>(d.control(1043))->setChecked(true);
        qobject_cast<QPushButton*>(d.control(1040))->click();  // one empty entry
        qobject_cast<QCheckBox*>(d.control(1043))->setChecked(false);
        qobject_cast<QPushButton*>(d.control(1040))->click();  // 8 entries
        box->setCurrentIndex(2);
        qobject_cast<QCheckBox*>(d.control(1043))->setChecked(true);
        qobject_cast<QPushButton*>(d.control(1040))->click();  // nothing empty
        lines = listLines(d);
    });
    EXPECT_TRUE(allEnabled);
    EXPECT_EQ(lines, (std::vector<std::string>{"Changed 1 values.", "Changed 8 values.",
                                               "Found NO values matching label. No values changed."}));
    // T10 in row 3 started as 3 + 1 = 4, so a 3 here shows that choosing T1 reached this column as
    // well.
    EXPECT_EQ(table.row(3).value(1), 3.0);
    EXPECT_TRUE(logHas(" -> Filling data column 'T10' with value  3.00"));
}

TEST_F(TableCommands, FillValueDialogOnAnEmptyTableOffersNothing)
{
    // Starts as false, so the test also fails if the dialog never opens and the lambda is not run.
    bool offersNothing = false;
    withFillDialog(window, [&](FillValuesDlg& d) {
        auto* box = qobject_cast<QComboBox*>(d.control(1038));
        offersNothing = box->count() == 1 && box->currentText() == "NO LABELS ENTERED" &&
                        !d.control(1040)->isEnabled() && !d.control(1039)->isEnabled() &&
                        d.windowTitle() == "Fill Value Dialog";
    });
    EXPECT_TRUE(offersNothing);
}

TEST_F(TableCommands, DatabaseFailureShowsOneErrorBoxAndLogsNothing)
{
    fillTable(table, {"A"}, 2);
    click(mainId::fillDatabase);
    ASSERT_EQ(prompts.notices.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a test for the prefix;
    // the rest of the message is left open.
    EXPECT_EQ(prompts.notices[0].text.rfind("Database error: ", 0), 0u) << prompts.notices[0].text;
    EXPECT_TRUE(newLines().empty());
    EXPECT_EQ(table.rowCount(), 2u);
}

using SaveCommands = WindowTest;

TEST_F(SaveCommands, SaveWritesOneFileOrDatedFilesFromAMask)
{
    fillTable(table, {"A", "B"}, 3);
    std::string single = (folder / "out.csv").string();
    prompts.files = {{single}};
    click(mainId::saveCsv);
    waitForRead();  // the save runs on the working thread
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].kind, FileDialogKind::save);
    EXPECT_EQ(prompts.fileRequests[0].state.title, "Enter CSV file name:");
    EXPECT_EQ(prompts.fileRequests[0].state.defaultExtension, "CSV");
    std::string text = readFile(single);
    // One heading line and three rows make four line ends.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
    EXPECT_NE(text.find("\r\n"), std::string::npos);

    // Rows on two days, split every day.
    OwnedRow later(1'800'000'000 + 86'400, 2);
    // This row lies exactly 24 hours after the first one, so a daily split has to put it in
    // another file. Its second entry stays absent.
    later.set(0, 9);
    table.insertRow(std::move(later));
    choose(mainId::splitOutput, 1);
    // A folder of its own keeps out.csv from the first save out of the file count below.
    std::filesystem::create_directory(folder / "split");
    prompts.files = {{(folder / "split" / "mask.csv").string()}};
    click(mainId::saveCsv);
    waitForRead();
    EXPECT_EQ(prompts.fileRequests[1].state.title, "Enter CSV file mask:");
    auto files = std::distance(std::filesystem::directory_iterator(folder / "split"), {});
    EXPECT_EQ(files, 2);
    EXPECT_EQ(selectedRow(), static_cast<int>(logLines().size()) - 1);
}

TEST_F(SaveCommands, CancelledSaveWritesNothing)
{
    fillTable(table, {"A"}, 1);
    // No file name was queued, which stands for a cancelled file dialog.
    click(mainId::saveCsv);
    EXPECT_EQ(newLines(), std::vector<std::string>{"ERROR: CSV save file name not entered.  No data was saved."});
    EXPECT_EQ(selectedRow(), 13);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(SaveCommands, OutputTemplateAsksBeforeReplacingAndCancelKeepsTheOldList)
{
    // The Date heading is not taken as an output label; only T1 and T2 are expected.
    std::string path = writeFile("template.csv", "Date,T1,T2\r\n");
    prompts.files = {{path}};
    click(mainId::setOutputTemplate);
    EXPECT_EQ(table.outputLabels, (std::vector<std::string>{"T1", "T2"}));
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(widget<QLineEdit>(mainId::templatePath)->text().toStdString(), path);
    EXPECT_EQ(prompts.fileRequests[0].state.title, "Find Label Template File");

    std::string other = writeFile("other.csv", "Date,X\r\n");
    // Both queued names are the same file, so the outcome does not depend on whether the cancelled
    // attempt used one up. Cancel must leave T1 and T2 in place; OK must replace them with X, not
    // append it.
    prompts.files = {{other}, {other}};
    prompts.okCancel = {Answer::cancel, Answer::ok};
    click(mainId::setOutputTemplate);
    EXPECT_EQ(table.outputLabels, (std::vector<std::string>{"T1", "T2"}));
    click(mainId::setOutputTemplate);
    EXPECT_EQ(table.outputLabels, std::vector<std::string>{"X"});
    ASSERT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(prompts.questions[0].text, "Output labels already exist- delete before continuing?");
    EXPECT_EQ(prompts.questions[0].title, "Output labels");
}

TEST_F(SaveCommands, SaveToXmlWritesTheTreeAndCloseEmptiesIt)
{
    XmlNode* item = addChild(&session.xml().root(), "item");
    item->value = "hello";
    item->addAttribute("id", "1");
    std::string path = (folder / "tree.xml").string();
    prompts.files = {{path}};
    click(mainId::saveXml);
    // The comparison is exact, including the space before the closing bracket of the start tag and
    // the CR LF at the end.
    EXPECT_EQ(readFile(path), "<item id=\"1\" >hello</item>\r\n");
    EXPECT_EQ(prompts.fileRequests[0].state.title, "Enter name of XML file to save data to:");
    EXPECT_EQ(prompts.fileRequests[0].state.defaultExtension, "XML");
    EXPECT_EQ(logLines().back(), "XML output saved to file '" + path + "'");

    click(mainId::saveXml);  // cancelled
    EXPECT_EQ(logLines().back(), "ERROR- XML save file name not entered");

    // The window is shown first; otherwise the check that closing hides it would pass without
    // proving anything.
    window.show();
    click(mainId::close);
    EXPECT_EQ(session.xml().root().firstChild, nullptr);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace korvane
