/*
 * Draws a plot into an SVG or PNG file chosen by the path's suffix. Both writers draw to a device
 * opened by savePlotPicture and return an error text, empty on success; only then is the file
 * committed, so a failed drawing leaves an existing picture untouched.
 */
#include "ui/plot_picture.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <qcustomplot.h>

namespace korvane {
namespace {

QString writeSvg(QCustomPlot& plot, QIODevice& out, QSize size)
{
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("Korvane plot"));
    QCPPainter painter;
    if (!painter.begin(&svg))
        return QStringLiteral("the SVG drawing could not be started");
    // Text as text and lines as lines, not cached pixmaps.
    painter.setMode(QCPPainter::pmVectorized);
    // Each setMode call switches on one flag and keeps the others, so both modes apply.
    painter.setMode(QCPPainter::pmNoCaching);
    plot.toPainter(&painter, size.width(), size.height());
    // The generator writes its document out when painting ends, so this must happen before the
    // caller commits the file.
    painter.end();
    return {};
}

QString writePng(QCustomPlot& plot, QIODevice& out, QSize size)
{
    QImageWriter writer(&out, "png");
    if (!writer.write(plot.toPixmap(size.width(), size.height()).toImage()))
        return writer.errorString();
    return {};
}

}  // namespace

QString savePlotPicture(QCustomPlot& plot, const QString& path, QSize size)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        return QStringLiteral("the file name must end in .png or .svg");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QString error = suffix == QLatin1String("svg") ? writeSvg(plot, file, size) : writePng(plot, file, size);
    if (!error.isEmpty()) {
        file.cancelWriting();
        return error;
    }
    // Until this succeeds the data sits in a temporary file, so a late write error is reported
    // here.
    if (!file.commit())
        return file.errorString();
    return {};
}

}  // namespace korvane
