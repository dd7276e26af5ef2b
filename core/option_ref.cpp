#include "core/option_ref.h"

namespace korvane {

std::string nameOptions(std::string_view text, const std::function<std::string(std::string_view key)>& name)
{
    if (text.find(optionRefMark) == std::string_view::npos)
        return std::string(text);
    std::string named;
    named.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find(optionRefMark, at);
        const std::size_t close = open == std::string_view::npos ? open : text.find(optionRefMark, open + 1);
        if (close == std::string_view::npos) {
            // A mark without its partner is no reference: the rest stands as it is, without the mark.
            for (char c : text.substr(at))
                if (c != optionRefMark)
                    named += c;
            break;
        }
        named.append(text.substr(at, open - at));
        named += name(text.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return named;
}

std::string keyedOptions(std::string_view text)
{
    return nameOptions(text, [](std::string_view key) { return std::string(key); });
}

}  // namespace korvane
