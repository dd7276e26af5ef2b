#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace korvane {

// The engine's messages name the options that settle what they report
// ("name it with time-pattern") by a reference to the option's key, as
// layout text writes it (time-columns, time-pattern, delimiter, decimal,
// date-format, layout ...). Each front end writes the reference in its own
// words: korvane-cli as its flag (--time-pattern), the window as the label
// of the box or command that sets it. A reference is the key between two
// group separators (0x1D), a byte no file name, label or text of a message
// holds once it is quoted for the log. A reference may carry the value to
// give ("digit-group" with ","): key=value between the marks.

inline constexpr char optionRefMark = '\x1D';

// The reference to the option of `key`, to stand in a message.
inline std::string optionRef(std::string_view key)
{
    std::string ref(1, optionRefMark);
    ref.append(key);
    ref += optionRefMark;
    return ref;
}

// The reference to the option of `key` set to `value`.
inline std::string optionRef(std::string_view key, std::string_view value)
{
    std::string ref(1, optionRefMark);
    ref.append(key);
    ref += '=';
    ref.append(value);
    ref += optionRefMark;
    return ref;
}

// What a reference names: the option's key, and the value to give it
// (empty where the reference names the option alone).
struct OptionName {
    std::string_view key;
    std::string_view value;
};

// `text` with every reference replaced by `name(option)`; text without
// references comes back as it is.
std::string nameOptions(std::string_view text, const std::function<std::string(OptionName option)>& name);

// `text` with every reference written as layout text writes the option
// (its key, or "key = value"), for a log that has no words of its own for
// the options.
std::string keyedOptions(std::string_view text);

}  // namespace korvane
