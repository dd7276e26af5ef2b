#include "ui/fill_values_dlg.h"

#include <array>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/text_fit.h"
#include "ops/fill_columns.h"
#include "ui/control_builder.h"
#include "ui/control_settings.h"
#include "ui/program_icon.h"
#include "ui/qt_text.h"

namespace korvane {

namespace {

enum : int { closeId = 1, columnBox = 1038, valueEdit = 1039, fillButton = 1040, resultList = 1042, onlyEmpty = 1043 };

// Labels longer than this are shown cut.
constexpr std::size_t maxShownLabel = 99;

constexpr std::array<ControlSpec, 8> fillLayout{{
    {columnBox, ControlKind::comboBox, "", 11, 22, 73, 14},
    {valueEdit, ControlKind::edit, "", 89, 21, 63, 14},
    {fillButton, ControlKind::button, "Fill Values", 157, 21, 50, 14},
    {onlyEmpty, ControlKind::checkBox, "Only fill empty values", 218, 23, 84, 10},
    {resultList, ControlKind::sortedListBox, "", 7, 42, 295, 114},
    {closeId, ControlKind::defaultButton, "Close", 7, 160, 295, 14},
    {0, ControlKind::text, "Select Column:", 11, 13, 0, 8},
    {0, ControlKind::text, "Fill Value to Column:", 89, 13, 0, 8},
}};

}  // namespace

FillValuesDlg::FillValuesDlg(Session& session, MessageLog& log, QWidget* parent)
    : QDialog(parent), session_(session), log_(log)
{
    setObjectName(QStringLiteral("130"));
    setWindowTitle(QStringLiteral("Fill Value Dialog"));
    setWindowIcon(programIcon());
    setFont(dialogFont());
    DialogUnits units(font());
    controls_ = buildControls(this, fillLayout, units);
    setDialogSize(this, 309, 181, units);
    connect(static_cast<QPushButton*>(control(fillButton)), &QPushButton::clicked, this, &FillValuesDlg::onFillValues);
    connect(static_cast<QPushButton*>(control(closeId)), &QPushButton::clicked, this, &QDialog::accept);
    fillColumnBox();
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
    std::size_t count = session_.fillColumns(label, fillValueFromText(value), empties, log_);
    static_cast<QListWidget*>(control(resultList))->addItem(toQt(fillResultLine(count)));
}

}  // namespace korvane
