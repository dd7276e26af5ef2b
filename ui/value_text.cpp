/*
 * Formats doubles with std::to_chars, which pays no heed to the locale, then trims the result.
 */
#include "ui/value_text.h"

#include <charconv>
#include <cmath>

namespace korvane {

QString valueText(double value)
{
    char buffer[64];
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (!std::isfinite(value) || std::fabs(value) >= 1e15) {
        auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
        return QString::fromLatin1(buffer, r.ptr - buffer);
    }
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    char* end = r.ptr;
    // The point ends this loop: "1250.000000" loses its six decimals, then the point, and keeps
    // the zero of 1250.
    while (end[-1] == '0')
        --end;
    if (end[-1] == '.')
        --end;
    // A value that rounds to zero shows no sign.
    if (end - buffer == 2 && buffer[0] == '-' && buffer[1] == '0')
        return QStringLiteral("0");
    return QString::fromLatin1(buffer, end - buffer);
}

}  // namespace korvane
