#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <QString>
#include <QWidget>

#include <qcustomplot.h>

#include "core/time_series_table.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace korvane {

// The "Plot" tab: the chosen channels of the table against time, beside a
// checkable list of the table's labels and a "Save Picture…" button.
//
// The wheel zooms the time axis, dragging pans it, a double-click shows
// everything. Absent values are gaps in the lines; a line with points that
// have no present neighbour (which a line alone would not show) gets a dot
// at each point. The legend names each line with its unit. Values far beyond
// what the axes hold (near ±1e308) are drawn in a power of ten that the
// value axis names.
//
// The view holds the points of the chosen channels only, read from the table
// when a channel is chosen and at each refresh. While locked it does not read
// the table (the list is disabled; zoom, pan and pictures go on with what
// it holds), and unlocking refreshes.
class PlotView : public QWidget {
    Q_OBJECT
public:
    // Asks where to save the picture; an empty answer cancels.
    using PathPrompt = std::function<QString()>;

    explicit PlotView(QWidget* parent = nullptr);

    // Plots `table` (nullptr: nothing) with the units of its columns,
    // parallel to its labels (may be shorter).
    void setTable(const TimeSeriesTable* table, std::vector<std::string> units = {});
    void setUnits(std::vector<std::string> units);
    // Takes in the table's rows and labels as they are now. Choices of
    // labels still present stay; when new labels came, the first few labels
    // are chosen as well.
    void refresh();
    void setLocked(bool locked);
    bool locked() const { return locked_; }
    // From now on a refresh while the view is hidden waits until it is
    // shown: a window that shows the plot in a tab need not draw a large
    // table nobody is looking at.
    void drawOnlyWhenShown() { drawOnlyWhenShown_ = true; }
    // Replaces the file dialog of "Save Picture…".
    void setPicturePathPrompt(PathPrompt prompt) { prompt_ = std::move(prompt); }

    // The whole time range and the whole value range of the chosen channels.
    void showEverything();
    // Writes the picture to `path` (PNG or SVG by its extension; ".png" is
    // added to a name without one) and reports through pictureSaved or
    // pictureFailed. Returns whether it was written.
    bool savePicture(QString path);

    QCustomPlot* plot() const { return plot_; }
    QListWidget* channelList() const { return channels_; }
    QPushButton* savePictureButton() const { return saveButton_; }
    // The line of table column `column`, or nullptr while it is not chosen.
    QCPGraph* graphOf(std::size_t column) const;

    // How many labels a refresh with new labels chooses.
    static constexpr int firstChosen = 4;

signals:
    void pictureSaved(const QString& path);
    // `message` names the file and the cause.
    void pictureFailed(const QString& message);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Takes in the table and draws, shown or not.
    void draw();
    void onChannelToggled(QListWidgetItem* item);
    void onSavePicture();
    void rebuildList();
    void addGraphs(const std::vector<std::size_t>& columns);
    void orderLegend();
    void updateNote();
    void matchSmoothing();
    void fitValueAxis();
    void fitTimeAxis();
    QCPRange tableSpan() const;
    double largestChosen() const;
    void drawLinesInScale(int exponent);
    QString heading(std::size_t column) const;

    const TimeSeriesTable* table_ = nullptr;
    std::vector<std::string> units_;
    // Labels at the last refresh, the list's rows.
    std::vector<std::string> labels_;
    std::vector<QCPGraph*> graphs_;  // by column; owned by the plot
    // By column: the largest magnitude of a chosen line's values, 0 for one not chosen.
    std::vector<double> largest_;
    // The lines' values are drawn divided by 10^valueExponent_ (see valueScaleExponent).
    int valueExponent_ = 0;
    // The first and last time of the rows at the last refresh.
    QCPRange span_;
    bool hasRows_ = false;
    bool locked_ = false;
    bool drawOnlyWhenShown_ = false;
    bool refreshWhenShown_ = false;
    PathPrompt prompt_;

    QListWidget* channels_;
    QPushButton* saveButton_;
    QCustomPlot* plot_;
    QCPItemText* note_;
};

}  // namespace korvane
