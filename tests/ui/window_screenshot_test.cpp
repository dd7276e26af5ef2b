#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "tests/support/time_zone.h"
#include "ui/file_layout_dlg.h"
#include "ui/plot_view.h"
#include "widget_picture.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using test::render;

std::string example(const std::string& name)
{
    return std::string(KORVANE_EXAMPLES "/") + name;
}

class WindowScreenshots : public WindowTest {
protected:
    // Constructed after the window, which belongs to the base class, and destroyed before it. The
    // rule is UTC+1, with summer time from the last Sunday of March to the last Sunday of October.
    test::ZoneScope zone{"CET-1CEST,M3.5.0,M10.5.0/3"};
};

TEST_F(WindowScreenshots, EachTabAfterReadingTheExampleLoggers)
{
    window.resize(1000, 720);
    window.show();
    choose(mainId::interval, static_cast<int>(Interval::tenSeconds));  // every reading of the short examples
    prompts.files = {{example("templates/all-loggers.csv")}};
    click(mainId::readLabelTemplate);
    prompts.files = {{example("boiler-room.csv"), example("roof-station.csv"), example("valve-controller.csv")}};
    click(mainId::readCsvData);
    waitForRead();
    ASSERT_GT(table.rowCount(), 10u);
    // Every channel on the plot, for the picture, chosen on its tab as a user would.
    window.tabs()->setCurrentIndex(2);
    for (int i = 0; i < window.plot()->channelList()->count(); ++i)
        window.plot()->channelList()->item(i)->setCheckState(Qt::Checked);

    window.tabs()->setCurrentIndex(0);
    render(window, "window_messages.png");
    window.tabs()->setCurrentIndex(1);
    render(window, "window_data.png");
    window.tabs()->setCurrentIndex(2);
    render(window, "window_plot.png");
    render(*window.plot(), "plot_tab_examples.png");
    EXPECT_EQ(window.plot()->plot()->graphCount(), static_cast<int>(table.labels.size()));
}

TEST_F(WindowScreenshots, LayoutDialogOnAFileWithAPreamble)
{
    std::string text = "Logger: roof north\r\nSerial: 4711\r\nSite: test roof\r\nDate;Time;Temp;Hum\r\n";
    for (int i = 0; i < 50; ++i)
        text += "14.12.2026;08:" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ":00;" +
                std::to_string(10 + i % 7) + ",5;" + std::to_string(40 + i % 4) + "\r\n";
    LayoutDraft editor(writeFile("roof-north.csv", text), {});
    ASSERT_TRUE(editor.layout()) << editor.problem();
    ASSERT_FALSE(editor.setField(LayoutField::clock, "-00:02:30"));
    FileLayoutDlg dialog(editor, {}, &window);
    render(dialog, "layout_dialog.png");
}

TEST_F(WindowScreenshots, LayoutDialogOnARelativeTimeFileWithItsStartTyped)
{
    std::string text = "Time (s);Level [m];Station\r\n;Well 3;\r\n";
    for (int i = 0; i < 40; ++i)
        text += std::to_string(i * 30) + ";" + std::to_string(2 + i % 5) + ",25;W3\r\n";
    LayoutDraft editor(writeFile("well-3.csv", text), {});
    EXPECT_FALSE(editor.layout()) << "no start: refused";
    ASSERT_FALSE(editor.setField(LayoutField::timeStart, "2026-12-14 08:00:00")) << editor.problem();
    ASSERT_TRUE(editor.layout()) << editor.problem();
    FileLayoutDlg dialog(editor, {}, &window);
    render(dialog, "layout_dialog_relative_time.png");
}

TEST_F(WindowScreenshots, TheDiscardQuestion)
{
    window.show();
    SystemPrompts system(&window);
    QString buttons;
    // The question blocks while its box is open, so the timer is set beforehand and fires inside
    // that wait. The click on Cancel ends the wait, and `buttons` is filled by the time the call
    // returns.
    QTimer::singleShot(0, [&buttons] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        render(*box, "discard_question.png");
        for (QAbstractButton* b : box->buttons())
            buttons += b->text().remove('&') + ";";
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_FALSE(system.askDiscard("Discard the table of 333,000 rows?", messageBoxTitle));
    EXPECT_TRUE(buttons.contains("Discard")) << buttons.toStdString();
    EXPECT_TRUE(buttons.contains("Cancel")) << buttons.toStdString();
}

}  // namespace
}  // namespace korvane
