#include "ui/fill_values_dlg.h"

#include <array>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "core/text_fit.h"
#include "ui/control_builder.h"
#include "ui/control_settings.h"
#include "ui/program_icon.h"
#include "ui/qt_text.h"

namespace korvane {

namespace {

enum : int { closeId = 1, columnBox = 1038, valueEdit = 1039, fillButton = 1040, resultList = 1042, onlyEmpty = 1043 };

// Labels longer than this are shown cut.
constexpr std::size_t maxShownLabel = 99;
// The column box grows to show its items whole, up to this width in dialog units.
constexpr int widestColumnBox = 160;

constexpr std::array<ControlSpec, 8> fillLayout{{
    {columnBox, "columnBox", ControlKind::comboBox, "", 11, 22, 73, 14},
    {valueEdit, "valueEdit", ControlKind::edit, "", 89, 21, 63, 14},
    {fillButton, "fillButton", ControlKind::button, "Fill Values", 157, 21, 50, 14},
    {onlyEmpty, "onlyEmpty", ControlKind::checkBox, "Only fill empty values", 218, 23, 84, 10},
    {resultList, "resultList", ControlKind::sortedListBox, "", 7, 42, 295, 114},
    {closeId, "close", ControlKind::defaultButton, "Close", 7, 160, 295, 14},
    {0, "", ControlKind::text, "Select Column:", 11, 13, 0, 8},
    {0, "", ControlKind::text, "Fill Value to Column:", 89, 13, 0, 8},
}};

}  // namespace

FillValuesDlg::FillValuesDlg(Session& session, MessageLog& log, QWidget* parent)
    : QDialog(parent), session_(session), log_(log)
{
    setObjectName(QStringLiteral("fillValueDialog"));
    setWindowTitle(QStringLiteral("Fill Value Dialog"));
    setWindowIcon(programIcon());
    setFont(dialogFont());
    DialogUnits units(font());
    controls_ = buildControls(this, fillLayout, units);
    setDialogSize(this, 309, 181, units);
    connect(static_cast<QPushButton*>(control(fillButton)), &QPushButton::clicked, this, &FillValuesDlg::onFillValues);
    connect(static_cast<QPushButton*>(control(closeId)), &QPushButton::clicked, this, &QDialog::accept);
    fillColumnBox();
    fitColumnBox();
}

void FillValuesDlg::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && focusWidget() == control(valueEdit)) {
        if (control(fillButton)->isEnabled())
            onFillValues();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The column box is as wide as its widest item needs (within a limit); the
// controls right of it move along, and the dialog widens with them, so that
// no item is shown cut. Its list is as wide as its widest item.
void FillValuesDlg::fitColumnBox()
{
    auto* box = static_cast<QComboBox*>(control(columnBox));
    DialogUnits units(font());
    const QFontMetrics metrics(box->font());
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
    // What the box takes besides its text: the frame and the arrow button.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.frame = true;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    const int chrome = box->width() - field.width() + 2 * metrics.averageCharWidth();
    const int needed = std::min(widest + chrome, units.x(widestColumnBox));
    box->view()->setMinimumWidth(widest + metrics.averageCharWidth() * 4);
    box->lineEdit()->setCursorPosition(0);
    const int grow = needed - box->width();
    if (grow <= 0)
        return;
    const int right = box->geometry().right();
    box->resize(box->width() + grow, box->height());
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == box)
            continue;
        if (w->geometry().left() > right)
            w->move(w->x() + grow, w->y());
        else if (w == control(resultList) || w == control(closeId))
            w->resize(w->width() + grow, w->height());
    }
    setFixedSize(width() + grow, height());
}

void FillValuesDlg::fillColumnBox()
{
    auto* box = static_cast<QComboBox*>(control(columnBox));
    for (const std::string& label : session_.table().labels)
        box->addItem(toQt(fitText(label, maxShownLabel)));
    bool any = box->count() > 0;
    if (!any)
        box->addItem(QStringLiteral("NO LABELS ENTERED"));
    control(fillButton)->setEnabled(any);
    control(valueEdit)->setEnabled(any);
    box->setCurrentIndex(0);
}

void FillValuesDlg::onFillValues()
{
    auto* box = static_cast<QComboBox*>(control(columnBox));
    int index = selectedIndex(box);
    // Typed text that names no column selects nothing, and fills nothing.
    std::string label = index >= 0 ? toLocal(box->itemText(index)) : std::string();
    std::string value = toLocal(static_cast<QLineEdit*>(control(valueEdit))->text());
    bool empties = static_cast<QCheckBox*>(control(onlyEmpty))->isChecked();
    std::size_t count = session_.fillColumns(label, Session::fillValueOf(value), empties, log_);
    static_cast<QListWidget*>(control(resultList))->addItem(toQt(Session::fillResultLine(count)));
}

}  // namespace korvane
