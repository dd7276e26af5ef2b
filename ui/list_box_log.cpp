#include "ui/list_box_log.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>

#include "ui/option_captions.h"
#include "ui/qt_text.h"

namespace korvane {

namespace {

// Keeps a list scrolled to its end while it was there when lines came.
class EndFollower : public QObject {
public:
    // The list is the parent, so Qt deletes this object along with it.
    explicit EndFollower(QListWidget* list) : QObject(list)
    {
        QScrollBar* bar = list->verticalScrollBar();
        connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { following_ = value >= bar->maximum(); });
        // following_ still holds the answer from before the list grew. At value 100 of 100, a new
        // maximum of 101 moves the bar to 101; at 60 of 100 it stays at 60.
        connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
            if (following_)
                bar->setValue(maximum);
        });
    }

private:
    // An empty list counts as being at its end, so the first lines are followed.
    bool following_ = true;
};

QIcon severityIcon(Severity severity)
{
    switch (severity) {
    case Severity::warning:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    case Severity::error:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    case Severity::info:
    case Severity::note:
        break;
    }
    return {};
}

}  // namespace

ListBoxLog::ListBoxLog(QListWidget* list) : list_(list)
{
    new EndFollower(list_);
}

void ListBoxLog::add(Severity severity, std::string_view text, bool select)
{
    auto* item = new QListWidgetItem(toQt(withWindowNames(text)), list_);
    item->setData(Qt::UserRole, static_cast<int>(severity));
    if (severity == Severity::warning || severity == Severity::error)
        item->setIcon(severityIcon(severity));
    if (select)
        selectLast();
}

void ListBoxLog::selectLast()
{
    int last = list_->count() - 1;
    if (last < 0)
        return;
    // ClearAndSelect drops any earlier selection, so this line alone remains selected.
    list_->setCurrentRow(last, QItemSelectionModel::ClearAndSelect);
    list_->scrollToItem(list_->item(last));
}

std::vector<std::string> ListBoxLog::lines() const
{
    std::vector<std::string> all;
    all.reserve(static_cast<std::size_t>(list_->count()));
    for (int i = 0; i < list_->count(); ++i)
        all.push_back(toLocal(list_->item(i)->text()));
    return all;
}

std::vector<std::string> ListBoxLog::selectedLines() const
{
    std::vector<std::string> chosen;
    // Walks the rows instead of asking for the selected items, which keeps the lines in list
    // order.
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->isSelected())
            chosen.push_back(toLocal(list_->item(i)->text()));
    return chosen;
}

std::string logFileText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace korvane
