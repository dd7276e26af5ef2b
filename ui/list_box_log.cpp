#include "ui/list_box_log.h"

#include <QListWidget>

#include "ui/qt_text.h"

namespace korvane {

void ListBoxLog::add(Severity severity, std::string_view text, bool select)
{
    auto* item = new QListWidgetItem(toQt(text), list_);
    item->setData(Qt::UserRole, static_cast<int>(severity));
    if (select)
        selectLast();
}

void ListBoxLog::selectLast()
{
    int last = list_->count() - 1;
    if (last < 0)
        return;
    list_->setCurrentRow(last);
    list_->scrollToItem(list_->item(last));
}

}  // namespace korvane
