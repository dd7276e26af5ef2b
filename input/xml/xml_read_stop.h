#pragma once

#include <cstddef>
#include <string>

namespace korvane {

// Thrown inside the XML reader when reading must stop, saying why and at
// which line; never leaves the reader.
struct XmlReadStop {
    std::string reason;
    std::size_t line;
};

}  // namespace korvane
