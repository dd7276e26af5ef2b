#pragma once

#include <cstdio>
#include <string>

namespace korvane::test {

// A logger file of `lines` readings ten seconds apart from 14 December 2026
// 08:00:00, two channels.
inline std::string loggerText(int lines, const std::string& header = "Date,Time,T1,T2")
{
    std::string text = header + "\r\n";
    for (int i = 0; i < lines; ++i) {
        int s = 8 * 3600 + i * 10;
        char line[64];
        std::snprintf(line, sizeof line, "12/%02d/2026,%02d:%02d:%02d,%d,%d\r\n", 14 + s / 86400, s / 3600 % 24,
                      s / 60 % 60, s % 60, i % 50, i % 7);
        text += line;
    }
    return text;
}

}  // namespace korvane::test
