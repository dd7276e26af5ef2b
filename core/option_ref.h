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
// holds once it is quoted for the log.

inline constexpr char optionRefMark = '\x1D';

// The reference to the option of `key`, to stand in a message.
inline std::string optionRef(std::string_view key)
{
    std::string ref(1, optionRefMark);
    ref.append(key);
    ref += optionRefMark;
    return ref;
}

// `text` with every reference replaced by `name(key)`; text without
// references comes back as it is.
std::string nameOptions(std::string_view text, const std::function<std::string(std::string_view key)>& name);

// `text` with every reference written as its bare key, for a log that has
// no words of its own for the options.
std::string keyedOptions(std::string_view text);

}  // namespace korvane
