/*
 * Puts text on the system clipboard through Qt, and returns false when Qt supplies no clipboard
 * object.
 */
#include "ui/system_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "ui/qt_text.h"

namespace korvane {

bool SystemClipboard::setText(std::string_view text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(toQt(text));
    return true;
}

}  // namespace korvane
