#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace korvane {

// What becomes of the readings of one interval: their mean, or the last one.
enum class Reduction { average, sample };

struct ReductionInfo {
    std::string_view item;     // the box's text
    std::string_view name;     // the command-line value
    std::string_view changed;  // what the window says when it is chosen
};

inline constexpr std::array<ReductionInfo, 2> reductions{{
    {"Average Data", "average", "SETTINGS CHANGE: Reduce Data by AVERAGING."},
    {"Sample Data", "sample", "SETTINGS CHANGE: Reduce Data by SAMPLING."},
}};

inline constexpr Reduction defaultReduction = Reduction::average;

constexpr const ReductionInfo& info(Reduction reduction)
{
    return reductions[static_cast<std::size_t>(reduction)];
}

constexpr std::optional<Reduction> reductionAt(int index)
{
    if (index < 0 || index >= static_cast<int>(reductions.size()))
        return std::nullopt;
    return static_cast<Reduction>(index);
}

}  // namespace korvane
