#pragma once

#include "core/data_row.h"
#include "datetime/date_time_format.h"

class QDateTimeEdit;

namespace korvane {

// The pickers hold local wall-clock fields; the system's local-time
// conversion turns them into time values (0 when the system cannot).
TimeValue timeOfPicker(const QDateTimeEdit& picker);
void setPickerTime(QDateTimeEdit& picker, const DateTimeFields& fields);
DateTimeFields pickerFields(const QDateTimeEdit& picker);

}  // namespace korvane
