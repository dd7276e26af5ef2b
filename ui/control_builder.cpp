#include "ui/control_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ui/program_icon.h"
#include "ui/qt_text.h"

namespace korvane {

namespace {

QWidget* createPicker(QWidget* parent, bool timeOfDay)
{
    auto* picker = new QDateTimeEdit(parent);
    picker->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (timeOfDay) {
        picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        picker->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    } else {
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setCalendarPopup(true);
    }
    return picker;
}

QWidget* createControl(QWidget* parent, const ControlSpec& control)
{
    QString caption = toQt(control.caption);
    switch (control.kind) {
    case ControlKind::button:
    case ControlKind::defaultButton: {
        auto* button = new QPushButton(caption, parent);
        button->setAutoDefault(true);
        // Setting both for every button keeps the choice in the table: only a defaultButton entry
        // starts as the one that Enter presses.
        button->setDefault(control.kind == ControlKind::defaultButton);
        return button;
    }
    case ControlKind::edit: {
        auto* edit = new QLineEdit(caption, parent);
        edit->setAcceptDrops(false);
        return edit;
    }
    case ControlKind::listBox:
    case ControlKind::sortedListBox: {
        auto* list = new QListWidget(parent);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        list->setSortingEnabled(control.kind == ControlKind::sortedListBox);
        list->setUniformItemSizes(true);
        return list;
    }
    case ControlKind::comboBox: {
        auto* combo = new QComboBox(parent);
        // The box has a line edit only once it is editable, so this comes before `lineEdit()` is
        // used. NoInsert keeps typed text from becoming a list item.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->lineEdit()->setAcceptDrops(false);
        return combo;
    }
    case ControlKind::checkBox:
        return new QCheckBox(caption, parent);
    case ControlKind::timePicker:
        return createPicker(parent, true);
    case ControlKind::datePicker:
        return createPicker(parent, false);
    case ControlKind::groupBox:
        return new QGroupBox(caption, parent);
    case ControlKind::text:
        return new QLabel(caption, parent);
    case ControlKind::icon: {
        // The picture is added in `buildControls`, where the size of the label is known.
        auto* label = new QLabel(parent);
        label->setScaledContents(true);
        return label;
    }
    }
    return nullptr;
}

bool takesFocus(ControlKind kind)
{
    return kind != ControlKind::text && kind != ControlKind::groupBox && kind != ControlKind::icon;
}

}  // namespace

std::map<int, QWidget*> buildControls(QWidget* parent, std::span<const ControlSpec> layout, const DialogUnits& units)
{
    std::map<int, QWidget*> controls;
    QWidget* previous = nullptr;
    for (const ControlSpec& control : layout) {
        QWidget* w = createControl(parent, control);
        w->setObjectName(!control.name.empty() ? toQt(control.name)
                                               : QStringLiteral("static:") + toQt(control.caption));
        QRect place = units.rect(control.x, control.y, control.width, control.height);
        // Static texts are as wide as their caption; a check box grows where
        // the font needs more room than the layout gives its caption.
        if (control.width == 0 || (control.kind == ControlKind::checkBox && w->sizeHint().width() > place.width()))
            place.setWidth(w->sizeHint().width());
        w->setGeometry(place);
        if (control.kind == ControlKind::icon)
            static_cast<QLabel*>(w)->setPixmap(programIcon().pixmap(place.size()));
        if (control.kind == ControlKind::groupBox)
            w->lower();
        w->setVisible(!control.hidden);
        w->setEnabled(!control.disabled);
        if (takesFocus(control.kind)) {
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
        if (control.id != 0)
            controls[control.id] = w;
    }
    return controls;
}

void setDialogSize(QWidget* dialog, int width, int height, const DialogUnits& units)
{
    // Minimum and maximum become equal, so the user cannot resize the dialog.
    dialog->setFixedSize(units.x(width), units.y(height));
}

}  // namespace korvane
