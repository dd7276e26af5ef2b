#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace korvane {

// Bounded reading of one data line by position. A position at or beyond the
// end holds no character: tests of it fail and numbers read there are 0.
class LineText {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    explicit LineText(std::string_view line) noexcept : text_(line) {}

    std::size_t size() const noexcept { return text_.size(); }
    bool holds(std::size_t index, char c) const noexcept { return index < text_.size() && text_[index] == c; }

    // First index at or after `from` holding `c`, or npos.
    std::size_t find(char c, std::size_t from) const noexcept
    {
        if (from >= text_.size())
            return npos;
        const void* hit = std::memchr(text_.data() + from, c, text_.size() - from);
        return hit == nullptr ? npos : static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data());
    }
    bool contains(char c) const noexcept { return find(c, 0) != npos; }

    // The leading integer of the (at most `count`) characters from `index`:
    // white space skipped, an optional sign, then decimal digits up to the
    // first other character; 0 without digits. Saturates at the limits of a
    // 32-bit integer.
    std::int32_t leadingInteger(std::size_t index, std::size_t count = npos) const noexcept
    {
        if (index >= text_.size())
            return 0;
        return leadingIntegerOf(text_.substr(index, count));
    }

    static std::int32_t leadingIntegerOf(std::string_view text) noexcept
    {
        std::size_t i = 0;
        while (i < text.size() && isSpace(text[i]))
            ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        constexpr std::int64_t limit = std::int64_t{1} << 31;
        std::int64_t value = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (value < limit)
                value = value * 10 + (text[i] - '0');
        }
        if (value > limit)
            value = limit;
        if (negative)
            return static_cast<std::int32_t>(-value);
        return static_cast<std::int32_t>(value == limit ? limit - 1 : value);
    }

private:
    static bool isSpace(char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

    std::string_view text_;
};

}  // namespace korvane
