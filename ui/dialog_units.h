#pragma once

#include <QFont>
#include <QRect>

namespace korvane {

// Converts dialog units to pixels with base units measured from a font:
// horizontally the average width of the 52 letters A-Z a-z, vertically the
// font's height; x px = units * base x / 4, y px = units * base y / 8.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int x(int units) const { return scale(units, baseX_, 4); }
    int y(int units) const { return scale(units, baseY_, 8); }
    QRect rect(int left, int top, int width, int height) const { return {x(left), y(top), x(width), y(height)}; }
    int baseX() const { return baseX_; }
    int baseY() const { return baseY_; }

private:
    // units * base / divisor, rounded to the nearest pixel.
    static int scale(int units, int base, int divisor) { return (units * base + divisor / 2) / divisor; }

    int baseX_;
    int baseY_;
};

// The font of every dialog: the platform's default user-interface font at 8 points.
QFont dialogFont();

}  // namespace korvane
