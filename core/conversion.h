#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace korvane {

// The unit conversions the conversion box offers.
enum class Conversion { fToK, cfmToKgPerS, fToC, cfmToLPerS, kToC, kgPerSToLPerS, percentToFraction, cToF };

// A conversion is x * factor + offset after subtracting `before`, with the
// factors exactly as the box names them.
struct ConversionInfo {
    std::string_view item;          // the box's text
    std::string_view proposedMask;  // what choosing it puts into the mask box
    double before;
    double factor;
    double offset;
    bool divides;  // divides by the factor instead of multiplying (percent)

    // Steps with a zero are left out, so that a negative zero stays negative
    // exactly as the plain formula gives it.
    constexpr double apply(double x) const
    {
        if (before != 0)
            x -= before;
        x = divides ? x / factor : x * factor;
        if (offset != 0)
            x += offset;
        return x;
    }
};

inline constexpr std::array<ConversionInfo, 8> conversions{{
    {"F -> K", "Tmp", 0, 0.5556, 255.522, false},
    {"CFM -> Kg/s", "FLOW", 0, 0.0005675, 0, false},
    {"F -> C", "Tmp", 32, 0.5556, 0, false},
    {"CFM -> L/s", "FLOW", 0, 0.472, 0, false},
    {"K -> C", "Tmp", 0, 1, -273.3, false},
    {"Kg/s -> L/s", "FLOW", 0, 833.33, 0, false},
    {"Percent -> Fraction", "Valve", 0, 100, 0, true},
    {"C -> F", "Tmp", 0, 1.8, 32, false},
}};

constexpr const ConversionInfo& info(Conversion conversion)
{
    return conversions[static_cast<std::size_t>(conversion)];
}

constexpr std::optional<Conversion> conversionAt(int index)
{
    if (index < 0 || index >= static_cast<int>(conversions.size()))
        return std::nullopt;
    return static_cast<Conversion>(index);
}

}  // namespace korvane
