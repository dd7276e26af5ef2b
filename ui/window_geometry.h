#pragma once

#include <QRect>
#include <QSize>

#include "ui/dialog_units.h"

namespace korvane {

// Where the message area (the tabs) and the progress bar stand in a main
// window of client size `client`: the controls above keep their places, and
// the area below them takes all the room the window has. While shown, the
// progress bar takes a row of `progressHeight` pixels at the bottom.
struct MessageAreaPlaces {
    QRect tabs;
    QRect progress;
};
MessageAreaPlaces messageAreaPlaces(QSize client, const DialogUnits& units, int progressHeight, bool progressShown);

// The smallest client size: the controls' layout.
QSize minimumWindowSize(const DialogUnits& units);

// The first client size: the layout with a taller message area, made to
// fit `available` (the screen less the window's frame) where it can.
QSize initialWindowSize(const DialogUnits& units, QSize available);

}  // namespace korvane
