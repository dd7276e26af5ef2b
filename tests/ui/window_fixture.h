#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include "scripted_prompts.h"
#include "session/session.h"
#include "tests/support/temp_folder.h"
#include "ui/korvane_dlg.h"
#include "ui/main_window_layout.h"

namespace korvane {

// A main window on a fresh table, its dialogs answered by the test, and a
// temporary folder for the files a test writes.
class WindowTest : public ::testing::Test {
protected:
    std::vector<std::string> logLines() const
    {
        auto* list = widget<QListWidget>(mainId::log);
        std::vector<std::string> lines;
        for (int i = 0; i < list->count(); ++i)
            lines.push_back(list->item(i)->text().toStdString());
        return lines;
    }
    // Lines logged after the banner.
    std::vector<std::string> newLines() const
    {
        auto all = logLines();
        return {all.begin() + 13, all.end()};
    }
    int selectedRow() const
    {
        auto* list = widget<QListWidget>(mainId::log);
        auto selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.front());
    }
    bool logHas(const std::string& line) const
    {
        auto lines = logLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    template <typename W>
    W* widget(int id) const
    {
        return qobject_cast<W*>(window.control(id));
    }
    void click(int id) { widget<QAbstractButton>(id)->click(); }
    // Picks an item of a drop-down box as the user does.
    void choose(int id, int index)
    {
        auto* box = widget<QComboBox>(id);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Every reading becomes a row of its own: no snapping to an interval.
    void keepEveryReading() { widget<QComboBox>(mainId::interval)->setCurrentIndex(static_cast<int>(Interval::none)); }
    // Lets queued work (a drop) run.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Lets the window run until the read in progress has ended.
    void waitForRead()
    {
        settle();
        QElapsedTimer timer;
        timer.start();
        while (window.reading() && timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        settle();
        ASSERT_FALSE(window.reading()) << "the read did not end within a minute";
    }

    std::string writeFile(const std::string& name, const std::string& text) const
    {
        auto path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    test::TempFolder temp;
    const std::filesystem::path& folder = temp.path();
    Session session;
    TimeSeriesTable& table = session.table();
    ScriptedPrompts prompts;
    CKorvaneDlg window{session, prompts};
};

}  // namespace korvane
