#include "input/xml/xml_attribute_list.h"

#include <algorithm>

namespace korvane {
namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view white = " \t\n\v\f\r";

std::size_t skipWhite(std::string_view text, std::size_t p) noexcept
{
    const std::size_t next = text.find_first_not_of(white, p);
    return next == npos ? text.size() : next;
}

std::size_t nextWhite(std::string_view text, std::size_t p) noexcept
{
    const std::size_t next = text.find_first_of(white, p);
    return next == npos ? text.size() : next;
}

}  // namespace

AttributeList splitAttributes(std::string_view text, UnquotedValues unquoted)
{
    AttributeList list;
    std::size_t p = skipWhite(text, 0);
    while (p < text.size()) {
        const std::size_t nameEnd = std::min(nextWhite(text, p), text.find('=', p));
        if (nameEnd == p) {
            list.problem = "an attribute has no name";
            return list;
        }
        const std::string_view name = text.substr(p, nameEnd - p);
        p = skipWhite(text, nameEnd);
        if (p == text.size() || text[p] != '=') {
            list.problem = "an attribute has no value";
            return list;
        }
        p = skipWhite(text, p + 1);
        if (p == text.size()) {
            list.problem = "an attribute has no value";
            return list;
        }
        std::string_view value;
        if (text[p] == '"' || text[p] == '\'') {
            const std::size_t close = text.find(text[p], p + 1);
            if (close == npos) {
                list.problem = "an attribute's value has no closing quote";
                return list;
            }
            value = text.substr(p + 1, close - p - 1);
            p = close + 1;
        } else if (unquoted == UnquotedValues::taken) {
            const std::size_t end = nextWhite(text, p);
            value = text.substr(p, end - p);
            if (value.find_first_of("\"'") != npos) {
                list.problem = "an attribute's value without quotes holds a quote";
                return list;
            }
            p = end;
        } else {
            list.problem = "an attribute's value is not in quotes";
            return list;
        }
        list.attributes.push_back({name, value});
        p = skipWhite(text, p);
    }
    return list;
}

}  // namespace korvane
