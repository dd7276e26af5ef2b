#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/data_row.h"

namespace korvane {

// The file names of a split save, made from the chosen path: the working
// name "<base> S01.<ext>" and the dated names "<base> YYMMDD.<ext>", or
// "<base> YYYYMMDD.<ext>" once four-digit years are asked for (a save whose
// dates a century apart would share a name). The path is cut at the last
// full stop of its file name, so folders keep their names; a file name
// without one gives names without an extension.
class SplitNames {
public:
    explicit SplitNames(std::string_view path);

    std::string working() const { return tagged("S01"); }
    // The name of the file whose last day is the local date of `lastDay`.
    std::string dated(TimeValue lastDay) const { return tagged(dateTag(lastDay, fourDigitYears_)); }
    // The name of each file of a save, its date given, or the undated name.
    std::string dated(const std::optional<TimeValue>& lastDay) const { return lastDay ? dated(*lastDay) : undated(); }
    // The name of the last file of a save whose days are not mapped.
    std::string undated() const { return tagged("000000"); }
    // The longest name this path can give (with a date tag of ten characters).
    std::size_t longestName() const { return tagged("0000000000").size(); }

    // From now on dated names carry the whole year.
    void useFourDigitYears() noexcept { fourDigitYears_ = true; }
    bool fourDigitYears() const noexcept { return fourDigitYears_; }

    // YYMMDD of the local date of `time`: the year minus 2000 (its last two
    // digits before 2000), month and day, each as at least two digits. With
    // `fourDigitYear`, YYYYMMDD: the year as at least four digits.
    static std::string dateTag(TimeValue time, bool fourDigitYear = false);

private:
    std::string tagged(std::string_view tag) const;

    std::string base_;
    std::string extension_;
    bool hasExtension_ = false;
    bool fourDigitYears_ = false;
};

}  // namespace korvane
