#include "ui/list_box_log.h"

#include <QListWidget>

#include "ui/qt_text.h"

namespace korvane {

void ListBoxLog::append(std::string_view line)
{
    list_->addItem(toQt(line));
}

void ListBoxLog::appendAndSelect(std::string_view line)
{
    append(line);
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
