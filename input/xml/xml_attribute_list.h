#pragma once

#include <string_view>
#include <vector>

namespace korvane {

// One attribute as a tag spells it: its name and its value without the
// quotes, both as they were read.
struct AttributeText {
    std::string_view name;
    std::string_view value;
};

// Whether a value may stand without quotes, up to the next white space.
enum class UnquotedValues { refused, taken };

// The attributes of a tag, or what keeps the text from being a list of them.
struct AttributeList {
    std::vector<AttributeText> attributes;
    const char* problem = nullptr;  // null when the whole text was a list
};

// Splits the text after a tag's name (up to its ">" or "/>", or a processing
// instruction's text up to its "?>") into attributes: a name, "=" with
// white space allowed around it, and a value in single or double quotes,
// which may hold the other quote, line ends and ">"; or, where taken, a
// value without quotes up to the next white space, holding no quote. White space separates
// the attributes and may follow the last.
AttributeList splitAttributes(std::string_view text, UnquotedValues unquoted);

}  // namespace korvane
