#pragma once

#include <string_view>

namespace korvane {

// A column is chosen by a mask when its label contains the mask, byte for
// byte (case counts).
inline bool labelContains(std::string_view label, std::string_view mask)
{
    return label.find(mask) != std::string_view::npos;
}

}  // namespace korvane
