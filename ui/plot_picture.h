#pragma once

#include <QSize>
#include <QString>

class QCustomPlot;

namespace korvane {

// Writes `plot` as it shows now, drawn at `size`, to `path`: SVG where the
// file name ends in ".svg", PNG where it ends in ".png" (either case). The
// file is replaced only once the picture is complete. Returns an empty
// string on success, else the reason it failed.
QString savePlotPicture(QCustomPlot& plot, const QString& path, QSize size);

}  // namespace korvane
