#include "core/option_ref.h"

namespace korvane {

namespace {

// A key as layout text writes one: a few small letters and dashes.
bool isOptionKey(std::string_view key) noexcept
{
    if (key.empty() || key.size() > 24)
        return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || c == '-'))
            return false;
    return true;
}

}  // namespace

std::string nameOptions(std::string_view text, const std::function<std::string(OptionName option)>& name)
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
            // A mark without its partner is no reference: the rest stands as it is.
            named.append(text.substr(at));
            break;
        }
        named.append(text.substr(at, open - at));
        const std::string_view inside = text.substr(open + 1, close - open - 1);
        const std::size_t equals = inside.find('=');
        const std::string_view key = inside.substr(0, equals);
        if (isOptionKey(key)) {
            named += name({key, equals == std::string_view::npos ? std::string_view() : inside.substr(equals + 1)});
            at = close + 1;
        } else {
            // Not a reference (a byte of the file's own text, quoted): it stands as it is.
            named += optionRefMark;
            at = open + 1;
        }
    }
    return named;
}

std::string keyedOptions(std::string_view text)
{
    return nameOptions(text, [](OptionName option) {
        return option.value.empty() ? std::string(option.key)
                                    : std::string(option.key) + " = " + std::string(option.value);
    });
}

}  // namespace korvane
