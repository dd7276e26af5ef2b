#include "ui/control_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

#include "core/text_fit.h"
#include "datetime/local_time.h"
#include "ui/main_window_layout.h"
#include "ui/picker_time.h"
#include "ui/qt_text.h"

namespace korvane {

int selectedIndex(const QComboBox* box)
{
    int index = box->currentIndex();
    QString text = box->currentText();
    // Typing in an editable box leaves currentIndex() on the item chosen before, so the index
    // counts only while its text still matches. With item 2 chosen and the text of item 0 typed,
    // the search below returns 0.
    if (index >= 0 && box->itemText(index) == text)
        return index;
    return box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

ControlSettings::ControlSettings(const std::map<int, QWidget*>& controls,
                                 std::function<void(const ReadSettings&)> follower)
    : controls_(controls), follower_(std::move(follower))
{
    auto follow = [this](auto* sender, auto signal) {
        follows_.push_back(QObject::connect(sender, signal, sender, [this] { publish(); }));
    };
    for (int id : {mainId::interval, mainId::reduction, mainId::dateFormat}) {
        follow(get<QComboBox>(id), &QComboBox::currentIndexChanged);
        follow(get<QComboBox>(id), &QComboBox::editTextChanged);
    }
    follow(get<QCheckBox>(mainId::bracketEnable), &QCheckBox::toggled);
    for (int id : {mainId::startEval, mainId::endEval})
        follow(get<QDateTimeEdit>(id), &QDateTimeEdit::dateTimeChanged);
    publish();
}

ControlSettings::~ControlSettings()
{
    // The connected lambdas hold `this` and would call into a destroyed object if a control
    // changed later.
    for (const QMetaObject::Connection& c : follows_)
        QObject::disconnect(c);
}

template <typename W>
W* ControlSettings::get(int id) const
{
    // The cast is unchecked, so W must be the type created for this id; at() throws when the id is
    // absent.
    return static_cast<W*>(controls_.at(id));
}

void ControlSettings::publish()
{
    if (follower_)
        follower_(readSettings());
}

ReadSettings ControlSettings::readSettings() const
{
    ReadSettings s;
    s.dateFormat = dateFormatAt(selectedIndex(get<QComboBox>(mainId::dateFormat)));
    // No interval chosen snaps nothing; no reduction chosen keeps the last reading.
    s.interval = intervalAt(selectedIndex(get<QComboBox>(mainId::interval))).value_or(Interval::none);
    s.reduction = reductionAt(selectedIndex(get<QComboBox>(mainId::reduction))).value_or(Reduction::sample);
    s.bracketEnabled = get<QCheckBox>(mainId::bracketEnable)->isChecked();
    s.bracketStart = pickerTimeOfDay(*get<QDateTimeEdit>(mainId::startEval));
    s.bracketEnd = pickerTimeOfDay(*get<QDateTimeEdit>(mainId::endEval));
    return s;
}

SaveSettings ControlSettings::saveSettings() const
{
    SaveSettings s;
    // A format typed that names no item renders like the first.
    s.dateFormat = dateFormatAt(selectedIndex(get<QComboBox>(mainId::dateFormat))).value_or(DateFormat::dayMonthYear);
    s.split = splitAt(selectedIndex(get<QComboBox>(mainId::splitOutput))).value_or(SplitOutput::none);
    s.delimiter = firstCharacters(delimiterText(), 1);
    s.timeDelimiter = get<QCheckBox>(mainId::timeDelimiter)->isChecked();
    s.writeDateFrom = get<QCheckBox>(mainId::writeDateFrom)->isChecked();
    s.writeStartDate = timeOfPicker(*get<QDateTimeEdit>(mainId::writeStartDate));
    return s;
}

std::optional<Conversion> ControlSettings::conversion() const
{
    return conversionAt(selectedIndex(get<QComboBox>(mainId::conversion)));
}

std::string ControlSettings::labelMask() const
{
    return toLocal(get<QLineEdit>(mainId::labelMask)->text());
}

std::string ControlSettings::delimiterText() const
{
    return toLocal(get<QLineEdit>(mainId::delimiter)->text());
}

bool ControlSettings::labelsOnly() const
{
    return get<QCheckBox>(mainId::labelsOnly)->isChecked();
}

bool ControlSettings::splitting() const
{
    return splitAt(selectedIndex(get<QComboBox>(mainId::splitOutput))).value_or(SplitOutput::none) != SplitOutput::none;
}

void ControlSettings::applyReport(const ReadReport& report)
{
    // A changed index fires the followed signal, so the format found is published for reads that
    // start later.
    if (report.formatFound)
        get<QComboBox>(mainId::dateFormat)->setCurrentIndex(static_cast<int>(indexOf(*report.formatFound)));
    if (report.firstDay)
        setPickerTime(*get<QDateTimeEdit>(mainId::writeStartDate), localFields(*report.firstDay));
}

void ControlSettings::setLabelsOnly(bool on)
{
    get<QCheckBox>(mainId::labelsOnly)->setChecked(on);
}

void ControlSettings::setTemplatePath(std::string_view path)
{
    get<QLineEdit>(mainId::templatePath)->setText(toQt(path));
}

void ControlSettings::setDataPath(std::string_view path)
{
    get<QLineEdit>(mainId::dataPath)->setText(toQt(path));
}

}  // namespace korvane
