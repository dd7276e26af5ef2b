#include "ui/control_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

#include "datetime/local_time.h"
#include "ui/main_window_layout.h"
#include "ui/picker_time.h"
#include "ui/qt_text.h"

namespace korvane {

int selectedIndex(const QComboBox* box)
{
    int index = box->currentIndex();
    QString text = box->currentText();
    if (index >= 0 && box->itemText(index) == text)
        return index;
    return box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

ControlSettings::ControlSettings(const std::map<int, QWidget*>& controls) : controls_(controls)
{
    for (auto [id, w] : controls_) {
        auto* box = qobject_cast<QComboBox*>(w);
        if (!box)
            continue;
        int& index = selection_[id];
        index = selectedIndex(box);
        auto follow = [box, &index] { index = selectedIndex(box); };
        follows_.push_back(QObject::connect(box, &QComboBox::currentIndexChanged, box, follow));
        follows_.push_back(QObject::connect(box, &QComboBox::editTextChanged, box, follow));
    }
    // A read asks for these two on every line.
    dateFormat_ = &selection_.at(mainId::dateFormat);
    bracketEnable_ = get<QCheckBox>(mainId::bracketEnable);
}

ControlSettings::~ControlSettings()
{
    for (const QMetaObject::Connection& c : follows_)
        QObject::disconnect(c);
}

template <typename W>
W* ControlSettings::get(int id) const
{
    return static_cast<W*>(controls_.at(id));
}

int ControlSettings::comboIndex(int id) const
{
    return selection_.at(id);
}

bool ControlSettings::checked(int id) const
{
    return get<QCheckBox>(id)->isChecked();
}

TimeValue ControlSettings::pickerTime(int id) const
{
    return timeOfPicker(*get<QDateTimeEdit>(id));
}

int ControlSettings::interval() const
{
    return comboIndex(mainId::interval);
}
int ControlSettings::reduction() const
{
    return comboIndex(mainId::reduction);
}
int ControlSettings::dateFormat() const
{
    return *dateFormat_;
}
int ControlSettings::splitOutput() const
{
    return comboIndex(mainId::splitOutput);
}
std::string ControlSettings::delimiter() const
{
    return toLocal(get<QLineEdit>(mainId::delimiter)->text());
}
bool ControlSettings::timeDelimiter() const
{
    return checked(mainId::timeDelimiter);
}
bool ControlSettings::bracketEnabled() const
{
    return bracketEnable_->isChecked();
}
TimeValue ControlSettings::bracketStart() const
{
    return pickerTime(mainId::startEval);
}
TimeValue ControlSettings::bracketEnd() const
{
    return pickerTime(mainId::endEval);
}
bool ControlSettings::writeDateFrom() const
{
    return checked(mainId::writeDateFrom);
}
TimeValue ControlSettings::writeStartDate() const
{
    return pickerTime(mainId::writeStartDate);
}
bool ControlSettings::labelsOnly() const
{
    return checked(mainId::labelsOnly);
}
int ControlSettings::conversion() const
{
    return comboIndex(mainId::conversion);
}
std::string ControlSettings::labelMask() const
{
    return toLocal(get<QLineEdit>(mainId::labelMask)->text());
}

void ControlSettings::setDateFormat(int index)
{
    get<QComboBox>(mainId::dateFormat)->setCurrentIndex(index);
}

void ControlSettings::setWriteStartDate(TimeValue date)
{
    setPickerTime(*get<QDateTimeEdit>(mainId::writeStartDate), localFields(date));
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
