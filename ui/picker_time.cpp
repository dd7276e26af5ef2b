#include "ui/picker_time.h"

#include <QDateTimeEdit>

#include "datetime/local_time.h"

namespace korvane {

DateTimeFields pickerFields(const QDateTimeEdit& picker)
{
    QDateTime value = picker.dateTime();
    QDate d = value.date();
    QTime t = value.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

TimeOfDay pickerTimeOfDay(const QDateTimeEdit& picker)
{
    const QTime t = picker.dateTime().time();
    return {t.hour(), t.minute(), t.second()};
}

TimeValue timeOfPicker(const QDateTimeEdit& picker)
{
    return makeLocalTime(pickerFields(picker)).value_or(0);
}

void setPickerTime(QDateTimeEdit& picker, const DateTimeFields& f)
{
    // The fields are kept as they are, without a zone of Qt's own deciding
    // about daylight saving.
    picker.setTimeSpec(Qt::UTC);
    picker.setDateTime(QDateTime(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second), Qt::UTC));
}

}  // namespace korvane
