/*
 * Renders the main window in its idle and reading states, the About box and the fill-value dialog,
 * each under its own PNG name. After three of the four pictures it also measures the buttons; the
 * reading state is only pictured. The fixture supplies the window, the session and the label
 * table.
 */
#include <QApplication>
#include <QCheckBox>
#include <QTimer>

#include "ui/about_dlg.h"
#include "ui/fill_values_dlg.h"
#include "widget_picture.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using test::render;

// Every visible control lies inside its window and shows its whole caption.
void expectCaptionsFit(QWidget& w)
{
    for (auto* b : w.findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&w))
            continue;
        EXPECT_TRUE(w.rect().contains(b->geometry())) << b->objectName().toStdString();
        // The ampersand marks the shortcut letter and takes no room of its own, so it must not be
        // measured.
        QString text = b->text().remove(QLatin1Char('&'));
        // A check box also needs room for its indicator, so its size hint counts, not the text
        // alone.
        int needed = qobject_cast<QCheckBox*>(b) ? b->sizeHint().width() : b->fontMetrics().horizontalAdvance(text);
        EXPECT_LE(needed, b->width()) << b->objectName().toStdString() << " " << text.toStdString();
    }
}

using Screenshots = WindowTest;

TEST_F(Screenshots, MainWindowAboutBoxAndFillValueDialog)
{
    render(window, "main_window.png");
    expectCaptionsFit(window);

    // The reading state: the locked commands, "Stop Reading" and the progress bar.
    ReadingStateView& reading = window.readingState();
    reading.set(true);
    reading.showProgress(1, 3, {500, 1000, 0});
    render(window, "main_window_reading.png");
    reading.set(false);

    CAboutDlg about(&window);
    render(about, "about_box.png");
    expectCaptionsFit(about);

    table.labels = {"T1", "Flow"};
    FillValuesDlg fill(session, window.log(), &window);
    render(fill, "fill_value_dialog.png");
    expectCaptionsFit(fill);
}

}  // namespace
}  // namespace korvane
