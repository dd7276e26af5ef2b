#include "output/value_format.h"

#include <charconv>
#include <cstring>

namespace korvane {

std::size_t formatValue(double v, char* out) noexcept
{
    constexpr int width = 5;
    char digits[maxValueText];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 2);
    auto len = ec == std::errc{} ? static_cast<std::size_t>(end - digits) : 0;
    std::size_t pad = len < width ? width - len : 0;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, digits, len);
    return pad + len;
}

std::string formatValue(double v)
{
    char buf[maxValueText];
    return std::string(buf, formatValue(v, buf));
}

} // namespace korvane
