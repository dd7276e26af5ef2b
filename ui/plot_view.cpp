#include "ui/plot_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <qcustomplot.h>

#include "ui/column_heading.h"
#include "ui/plot_picture.h"
#include "ui/plot_series.h"
#include "ui/time_axis_ticker.h"
#include "ui/value_scale.h"

namespace korvane {
namespace {

// Line colours by column, told apart on white and in print.
QColor lineColour(std::size_t column)
{
    static constexpr std::array<QRgb, 10> colours{0x1f5fbf, 0xd9620e, 0x2a9d3f, 0xc81d25, 0x7b4fb0,
                                                  0x8c563b, 0xd04fa8, 0x505050, 0x9aa012, 0x129fb0};
    return QColor(colours[column % colours.size()]);
}

// Bounds of the channel list's width.
constexpr int minimumListWidth = 120;
constexpr int maximumListWidth = 220;

// A picture drawn before the widget has been laid out gets this size.
constexpr QSize defaultPictureSize{1200, 700};

QString askPicturePath(QWidget* parent)
{
    QFileDialog dialog(parent, QObject::tr("Save Picture"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QObject::tr("PNG image (*.png)"), QObject::tr("SVG drawing (*.svg)")});
    dialog.setDefaultSuffix(QStringLiteral("png"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter.contains(QLatin1String("svg")) ? QStringLiteral("svg") : QStringLiteral("png"));
    });
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

}  // namespace

PlotView::PlotView(QWidget* parent)
    : QWidget(parent), channels_(new QListWidget(this)), saveButton_(new QPushButton(tr("Save Picture…"), this)),
      plot_(new QCustomPlot(this))
{
    channels_->setObjectName(QStringLiteral("plotChannels"));
    channels_->setMaximumWidth(maximumListWidth);
    saveButton_->setObjectName(QStringLiteral("savePicture"));
    plot_->setObjectName(QStringLiteral("plot"));

    auto* side = new QVBoxLayout;
    side->addWidget(channels_, 1);
    side->addWidget(saveButton_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(side);
    layout->addWidget(plot_, 1);

    plot_->xAxis->setTicker(QSharedPointer<TimeAxisTicker>::create());
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    plot_->axisRect()->setRangeDrag(Qt::Horizontal);
    plot_->axisRect()->setRangeZoom(Qt::Horizontal);
    plot_->setNoAntialiasingOnDrag(true);

    // The legend sits at the top of a column right of the curves, never over
    // them. Layout elements belong to the plot's layout.
    auto* legendColumn = new QCPLayoutGrid;
    plot_->plotLayout()->addElement(0, 1, legendColumn);
    plot_->plotLayout()->setColumnStretchFactor(1, 0.001);
    legendColumn->setMargins(QMargins(0, 10, 8, 10));
    legendColumn->addElement(0, 0, plot_->legend);
    legendColumn->addElement(1, 0, new QCPLayoutElement(plot_));
    legendColumn->setRowStretchFactor(0, 0.001);

    // Says why the plot is empty; items belong to the plot.
    note_ = new QCPItemText(plot_);
    note_->position->setType(QCPItemPosition::ptAxisRectRatio);
    note_->position->setCoords(0.5, 0.5);
    note_->setColor(Qt::darkGray);

    connect(plot_, &QCustomPlot::mouseDoubleClick, this, [this] {
        showEverything();
        plot_->replot();
    });
    connect(plot_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, &PlotView::matchSmoothing);
    connect(channels_, &QListWidget::itemChanged, this, &PlotView::onChannelToggled);
    connect(saveButton_, &QPushButton::clicked, this, &PlotView::onSavePicture);
    prompt_ = [this] { return askPicturePath(this); };
    updateNote();
}

void PlotView::setTable(const TimeSeriesTable* table, std::vector<std::string> units)
{
    table_ = table;
    units_ = std::move(units);
    refresh();
}

void PlotView::setUnits(std::vector<std::string> units)
{
    units_ = std::move(units);
    refresh();
}

void PlotView::setLocked(bool locked)
{
    if (locked == locked_)
        return;
    // A plot that waits to be shown takes in the table before it locks: shown
    // while locked, it then shows the table as it stood, not an older one.
    if (locked && refreshWhenShown_)
        draw();
    locked_ = locked;
    channels_->setEnabled(!locked);
    if (!locked)
        refresh();
}

QString PlotView::heading(std::size_t column) const
{
    return columnHeading(labels_, units_, column);
}

QCPGraph* PlotView::graphOf(std::size_t column) const
{
    return column < graphs_.size() ? graphs_[column] : nullptr;
}

void PlotView::refresh()
{
    if (locked_)
        return;  // unlocking refreshes
    if (drawOnlyWhenShown_ && !isVisible()) {
        refreshWhenShown_ = true;
        return;
    }
    draw();
}

void PlotView::draw()
{
    refreshWhenShown_ = false;
    rebuildList();
    plot_->clearGraphs();
    graphs_.assign(labels_.size(), nullptr);
    largest_.assign(labels_.size(), 0);
    std::vector<std::size_t> chosen;
    for (int i = 0; i < channels_->count(); ++i)
        if (channels_->item(i)->checkState() == Qt::Checked)
            chosen.push_back(static_cast<std::size_t>(i));
    addGraphs(chosen);
    if (const int exponent = valueScaleExponent(largestChosen()); exponent != valueExponent_)
        drawLinesInScale(exponent);  // no line is drawn: the axis shows plain values again
    // After a conversion or a fill the rows span the same time and the zoom
    // stays; other rows are shown whole.
    const QCPRange span = tableSpan();
    const bool sameSpan = span == span_ && hasRows_;
    span_ = span;
    hasRows_ = table_ && !table_->empty();
    if (!sameSpan)
        fitTimeAxis();
    fitValueAxis();
    updateNote();
    matchSmoothing();
    plot_->replot();
}

void PlotView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (refreshWhenShown_)
        refresh();
}

// The list follows the labels: choices stay with their label; new labels
// bring the first few into the choice.
void PlotView::rebuildList()
{
    std::set<std::string> chosen;
    for (int i = 0; i < channels_->count() && static_cast<std::size_t>(i) < labels_.size(); ++i)
        if (channels_->item(i)->checkState() == Qt::Checked)
            chosen.insert(labels_[static_cast<std::size_t>(i)]);
    const std::set<std::string> known(labels_.begin(), labels_.end());

    std::vector<std::string> labels = table_ ? table_->labels : std::vector<std::string>{};
    QSignalBlocker quiet(channels_);
    if (labels == labels_) {
        // Same rows: only the units may have changed.
        for (std::size_t c = 0; c < labels_.size(); ++c)
            channels_->item(static_cast<int>(c))->setText(heading(c));
        return;
    }
    labels_ = std::move(labels);
    const bool newLabels =
        std::any_of(labels_.begin(), labels_.end(), [&](const std::string& l) { return !known.count(l); });
    channels_->clear();
    for (std::size_t c = 0; c < labels_.size(); ++c) {
        auto* item = new QListWidgetItem(heading(c), channels_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        bool on = chosen.count(labels_[c]) || (newLabels && c < static_cast<std::size_t>(firstChosen));
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        QPixmap swatch(12, 12);
        swatch.fill(lineColour(c));
        item->setIcon(QIcon(swatch));
    }
    // The list is as wide as its longest heading needs, within bounds.
    const int wanted = channels_->sizeHintForColumn(0) + 2 * channels_->frameWidth() +
                       channels_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    channels_->setMaximumWidth(std::clamp(wanted, minimumListWidth, maximumListWidth));
}

void PlotView::addGraphs(const std::vector<std::size_t>& columns)
{
    if (!table_ || columns.empty())
        return;
    auto series = channelSeries(*table_, columns);
    for (std::size_t k = 0; k < columns.size(); ++k)
        largest_[columns[k]] = largestMagnitude(series[k]);
    // Lines that need another scale than those drawn: every line is drawn again in it.
    if (const int exponent = valueScaleExponent(largestChosen()); exponent != valueExponent_)
        drawLinesInScale(exponent);
    for (std::size_t k = 0; k < columns.size(); ++k) {
        std::size_t c = columns[k];
        scaleValues(series[k], valueExponent_);
        QCPGraph* graph = plot_->addGraph();
        graph->setName(heading(c));
        graph->setPen(QPen(lineColour(c), 1.0));
        if (hasLonePoints(series[k]))
            graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 3));
        graph->data()->set(series[k], true);
        graphs_[c] = graph;
    }
    orderLegend();
}

double PlotView::largestChosen() const
{
    return largest_.empty() ? 0.0 : *std::max_element(largest_.begin(), largest_.end());
}

// The lines drawn, read again and drawn in 10^exponent.
void PlotView::drawLinesInScale(int exponent)
{
    valueExponent_ = exponent;
    plot_->yAxis->setLabel(valueScaleLabel(exponent));
    std::vector<std::size_t> drawn;
    for (std::size_t c = 0; c < graphs_.size(); ++c)
        if (graphs_[c]) {
            plot_->removeGraph(graphs_[c]);
            graphs_[c] = nullptr;
            drawn.push_back(c);
        }
    addGraphs(drawn);
}

// Legend entries in column order, whatever order the lines were chosen in.
void PlotView::orderLegend()
{
    plot_->legend->clearItems();
    for (QCPGraph* graph : graphs_)
        if (graph)
            graph->addToLegend();
}

void PlotView::onChannelToggled(QListWidgetItem* item)
{
    if (locked_)
        return;
    const auto column = static_cast<std::size_t>(channels_->row(item));
    if (column >= graphs_.size())
        return;
    const bool on = item->checkState() == Qt::Checked;
    if (on && !graphs_[column]) {
        addGraphs({column});
    } else if (!on && graphs_[column]) {
        plot_->removeGraph(graphs_[column]);
        graphs_[column] = nullptr;
        largest_[column] = 0;
        if (const int exponent = valueScaleExponent(largestChosen()); exponent != valueExponent_)
            drawLinesInScale(exponent);
    }
    fitValueAxis();
    updateNote();
    matchSmoothing();
    plot_->replot();
}

// A line with more points in view than the plot has pixels across is drawn
// as one min-max stroke per pixel column; smoothed, those strokes make
// falling stretches look heavier than rising ones. Such lines are drawn
// crisp, lines of fewer points smooth.
void PlotView::matchSmoothing()
{
    const QCPRange shown = plot_->xAxis->range();
    for (QCPGraph* graph : graphs_) {
        if (!graph)
            continue;
        auto data = graph->data();
        const auto points = data->findEnd(shown.upper) - data->findBegin(shown.lower);
        graph->setAntialiased(points <= plot_->axisRect()->width());
    }
}

void PlotView::updateNote()
{
    const bool rows = hasRows_;
    const bool lines = std::any_of(graphs_.begin(), graphs_.end(), [](QCPGraph* g) { return g != nullptr; });
    note_->setText(!rows ? tr("No rows to plot") : !lines ? tr("Tick the channels to plot in the list") : QString());
    note_->setVisible(!rows || !lines);
    plot_->xAxis->setTickLabels(rows);
    plot_->yAxis->setTickLabels(lines);
    plot_->legend->setVisible(lines);
}

void PlotView::showEverything()
{
    fitTimeAxis();
    fitValueAxis();
}

QCPRange PlotView::tableSpan() const
{
    if (!table_ || table_->empty())
        return {};
    return {static_cast<double>(table_->firstRow().time), static_cast<double>(table_->lastRow().time)};
}

// The time the rows spanned at the last refresh: never read from the table
// here, as a double-click may come while the view is locked.
void PlotView::fitTimeAxis()
{
    if (!hasRows_)
        return;
    if (span_.size() < 1)
        plot_->xAxis->setRange(span_.lower - 60, span_.upper + 60);
    else
        plot_->xAxis->setRange(span_);
}

// The values of every chosen line over all time, with a little room.
void PlotView::fitValueAxis()
{
    bool any = false;
    QCPRange all;
    for (QCPGraph* graph : graphs_) {
        if (!graph)
            continue;
        bool found = false;
        QCPRange r = graph->data()->valueRange(found);
        if (!found || !std::isfinite(r.lower) || !std::isfinite(r.upper))
            continue;
        all = any ? QCPRange(std::min(all.lower, r.lower), std::max(all.upper, r.upper)) : r;
        any = true;
    }
    if (!any) {
        plot_->yAxis->setRange(0, 1);
        return;
    }
    plot_->yAxis->setRange(valueAxisRange(all.lower, all.upper));
}

bool PlotView::savePicture(QString path)
{
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".png");
    QSize size = plot_->width() >= 300 && plot_->height() >= 200 ? plot_->size() : defaultPictureSize;
    QString error = savePlotPicture(*plot_, path, size);
    if (!error.isEmpty()) {
        emit pictureFailed(tr("The picture could not be saved to \"%1\": %2.").arg(path, error));
        return false;
    }
    emit pictureSaved(path);
    return true;
}

void PlotView::onSavePicture()
{
    QString path = prompt_ ? prompt_() : QString();
    if (!path.isEmpty())
        savePicture(path);
}

}  // namespace korvane
