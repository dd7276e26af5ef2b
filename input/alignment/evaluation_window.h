#pragma once

#include "core/time_of_day.h"
#include "datetime/date_time_fields.h"

namespace korvane {

// The daily evaluation window: readings whose wall-clock time of day lies
// from `open` to `close`, both included, on any day. A window that closes
// before it opens keeps nothing.
class EvaluationWindow {
public:
    EvaluationWindow(TimeOfDay open, TimeOfDay close) : open_(open.secondsIntoDay()), close_(close.secondsIntoDay()) {}

    bool keeps(const DateTimeFields& f) const noexcept
    {
        const int at = (f.hour * 60 + f.minute) * 60 + f.second;
        return at >= open_ && at <= close_;
    }
    bool keepsNothing() const noexcept { return close_ < open_; }

private:
    int open_;
    int close_;
};

}  // namespace korvane
