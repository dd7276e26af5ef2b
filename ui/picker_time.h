#pragma once

#include "core/data_row.h"
#include "core/time_of_day.h"
#include "datetime/date_time_fields.h"

class QDateTimeEdit;

namespace korvane {

// The pickers hold local wall-clock fields; the system's local-time
// conversion turns them into time values (0 when the system cannot).
TimeValue timeOfPicker(const QDateTimeEdit& picker);
void setPickerTime(QDateTimeEdit& picker, const DateTimeFields& fields);
DateTimeFields pickerFields(const QDateTimeEdit& picker);
// The time of day a picker shows; its date plays no part.
TimeOfDay pickerTimeOfDay(const QDateTimeEdit& picker);

}  // namespace korvane
