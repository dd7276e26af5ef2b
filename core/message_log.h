#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The append-only list of lines through which every operation talks to the
// user. The window shows it in its list box; the batch front end prints it.
class MessageLog {
public:
    virtual ~MessageLog() = default;
    // Adds a line; the selection stays as it was.
    virtual void append(std::string_view line) = 0;
    // Adds a line and selects it, which brings it into view.
    virtual void appendAndSelect(std::string_view line) = 0;
    // Selects the last line without adding anything.
    virtual void selectLast() = 0;
};

// A log held in memory: the lines and the selected index (-1 for none).
class MemoryLog : public MessageLog {
public:
    void append(std::string_view line) override { lines.emplace_back(line); }
    void appendAndSelect(std::string_view line) override
    {
        append(line);
        selectLast();
    }
    void selectLast() override { selected = static_cast<int>(lines.size()) - 1; }

    std::vector<std::string> lines;
    int selected = -1;
};

}  // namespace korvane
