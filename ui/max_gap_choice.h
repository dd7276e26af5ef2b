#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// The longest gap "Fill Blanks" fills, as the user types it: empty (or
// "none") for no limit, else a length of time such as "10m", "2h" or "1h30m".
struct MaxGapChoice {
    bool valid = false;
    std::optional<std::chrono::seconds> maxGap;  // nothing: no limit
    std::string problem;                         // why the text is refused
};

MaxGapChoice readMaxGap(std::string_view text);

// What the question shows for a limit: "" for none, else "2h", "1h30m".
std::string maxGapText(std::optional<std::chrono::seconds> maxGap);

}  // namespace korvane
