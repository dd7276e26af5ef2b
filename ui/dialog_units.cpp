/*
 * Measures a font in pixels to obtain the base units for dialog layouts.
 */
#include "ui/dialog_units.h"

#include <QApplication>
#include <QFontMetrics>

namespace korvane {

DialogUnits::DialogUnits(const QFont& font)
{
    QFontMetrics metrics(font);
    int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Rounds the average: 390 px gives 390 / 26 = 15, then 16 / 2 = 8.
    baseX_ = (letters / 26 + 1) / 2;
    baseY_ = metrics.height();
}

QFont dialogFont()
{
    QFont font = QApplication::font();
    font.setPointSize(8);
    return font;
}

}  // namespace korvane
