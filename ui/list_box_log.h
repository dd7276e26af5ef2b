#pragma once

#include "core/message_log.h"

class QListWidget;

namespace korvane {

// The message log shown in the main window's list box. Appending does not
// scroll; selecting a line brings it into view.
class ListBoxLog : public MessageLog {
public:
    explicit ListBoxLog(QListWidget* list) : list_(list) {}

    void add(Severity severity, std::string_view text, bool select) override;
    void selectLast() override;

private:
    QListWidget* list_;
};

}  // namespace korvane
