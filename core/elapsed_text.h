#pragma once

#include <string>

namespace korvane {

// The lines that tell how long a read took, each in its own words: after
// every file ("Elapsed time for read: 00:05"), after the read command
// ("Elapsed time for read: 0:5", without leading zeros) and after a long drop
// ("Total elapsed time: 00:05"). Minutes count within the hour.
enum class ElapsedLine { file, readCommand, drop };

inline std::string elapsedText(ElapsedLine kind, long long seconds)
{
    const long long minutes = seconds / 60 % 60;
    const long long rest = seconds % 60;
    auto padded = [](long long n) {
        std::string text = std::to_string(n);
        if (n >= 0 && n < 10)
            text.insert(text.begin(), '0');
        return text;
    };
    switch (kind) {
    case ElapsedLine::readCommand:
        return "Elapsed time for read: " + std::to_string(minutes) + ":" + std::to_string(rest);
    case ElapsedLine::drop:
        return "Total elapsed time: " + padded(minutes) + ":" + padded(rest);
    case ElapsedLine::file:
        break;
    }
    return "Elapsed time for read: " + padded(minutes) + ":" + padded(rest);
}

}  // namespace korvane
