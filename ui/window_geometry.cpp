/*
 * Works out window and pane sizes in pixels from lengths given in dialog units, which DialogUnits
 * converts.
 */
#include "ui/window_geometry.h"

#include <algorithm>

#include "ui/main_window_layout.h"

namespace korvane {

namespace {

// The message area starts where the layout's list box starts.
constexpr int areaLeft = 7;
constexpr int areaTop = 113;
constexpr int margin = 7;
constexpr int progressGap = 2;
// Extra height of the message area in the first size, in dialog units.
constexpr int extraHeight = 150;

}  // namespace

MessageAreaPlaces messageAreaPlaces(QSize client, const DialogUnits& units, int progressHeight, bool progressShown)
{
    const int left = units.x(areaLeft);
    const int top = units.y(areaTop);
    // At least one pixel remains, however small the window is.
    const int width = std::max(1, client.width() - left - units.x(margin));
    const int bottom = std::max(top + 1, client.height() - units.y(margin) / 2);
    MessageAreaPlaces places;
    if (progressShown) {
        places.progress = QRect(left, bottom - progressHeight, width, progressHeight);
        // With top 200, bottom 480, a bar of 20 pixels and a gap of 4, the bar starts at 460 and
        // the tabs are 256 high.
        places.tabs = QRect(left, top, width, std::max(1, places.progress.top() - units.y(progressGap) - top));
    } else {
        places.progress = QRect(left, bottom - progressHeight, width, progressHeight);
        places.tabs = QRect(left, top, width, bottom - top);
    }
    return places;
}

QSize minimumWindowSize(const DialogUnits& units)
{
    return {units.x(mainWindowWidth), units.y(mainWindowHeight)};
}

QSize initialWindowSize(const DialogUnits& units, QSize available)
{
    const QSize least = minimumWindowSize(units);
    QSize wanted(least.width(), units.y(mainWindowHeight + extraHeight));
    // An invalid size, such as a default QSize, sets no limit.
    if (available.isValid())
        wanted = wanted.boundedTo(available);
    // Applied last, so the minimum wins on a screen too small for it.
    return wanted.expandedTo(least);
}

}  // namespace korvane
