#pragma once

#include <string>
#include <vector>

#include "core/message_log.h"

class QListWidget;

namespace korvane {

// The message log shown in the main window's list box. Appending does not
// select; selecting a line brings it into view. While the list is scrolled
// to its end, new lines keep it there; scrolled elsewhere, it stays where
// the user put it. Warning and error lines carry the system's icon for them.
class ListBoxLog : public MessageLog {
public:
    explicit ListBoxLog(QListWidget* list);

    void add(Severity severity, std::string_view text, bool select) override;
    void selectLast() override;

    // Every line, and the selected lines, in list order.
    std::vector<std::string> lines() const;
    std::vector<std::string> selectedLines() const;
    QListWidget* list() const { return list_; }

private:
    QListWidget* list_;
};

// The lines as the text of a file: each ends in CR LF.
std::string logFileText(const std::vector<std::string>& lines);

}  // namespace korvane
