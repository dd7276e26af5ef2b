#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The outcome of a text query: every record read, or the error text of the
// first failure (the records read before it are dropped).
struct TextQueryResult {
    bool succeeded = false;
    // One entry per record; in each, one text per requested field, in the
    // order the fields were asked for. A NULL field reads as "".
    std::vector<std::vector<std::string>> records;
    std::string errorText;
};

// Connects with connectString, runs query on a forward-only, read-only
// record set and reads the named fields of every record as text. Field
// names are matched without regard to ASCII case, as SQL names are; a name
// the record set lacks is an error. Every handle is released before return.
TextQueryResult readTextFields(std::string_view connectString, std::string_view query,
                               std::span<const std::string_view> fieldNames);

}  // namespace korvane
