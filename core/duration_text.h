#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// A positive whole number of seconds, minutes, hours or days: "90s", "10m",
// "2h", "1d", or several of them from days down to seconds ("1h30m",
// "2d12h"). Nothing for an empty text, zero, a sign, spaces, a fraction, a
// unit missing, repeated or out of order, or a total past what 64 bits of
// seconds hold.
std::optional<std::chrono::seconds> parseDuration(std::string_view text);

// The shortest text parseDuration reads back as `duration` ("2h", "1h30m",
// "45s"); "0s" for zero and a leading '-' for a negative duration.
std::string durationShortText(std::chrono::seconds duration);

// A length of time as "hh:mm:ss", with whole days in front when there are
// any ("3d 04:00:00"), and a leading '-' when negative.
std::string durationClockText(std::chrono::seconds duration);

}  // namespace korvane
