#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/log_line.h"

namespace korvane {

// The append-only list of lines through which every operation talks to the
// user. The window shows it in its list; the batch front end prints it.
// Selecting a line brings it into view; appending alone does not.
class MessageLog {
public:
    virtual ~MessageLog() = default;

    // Adds a line, and selects it when `select` is set.
    virtual void add(Severity severity, std::string_view text, bool select) = 0;
    // Selects the last line without adding anything.
    virtual void selectLast() = 0;
    // The file the lines that follow are about, until the next call (empty:
    // none). A log that leaves out the line naming the file can put the
    // name before the lines it keeps.
    virtual void setSubject(std::string_view /*path*/) {}

    void append(Severity severity, std::string_view text) { add(severity, text, false); }
    void appendAndSelect(Severity severity, std::string_view text) { add(severity, text, true); }
    void append(const LogLine& line) { add(line.severity, line.text, false); }
};

// A log held in memory: the texts, their severities and the selected index
// (-1 for none).
class MemoryLog : public MessageLog {
public:
    void add(Severity severity, std::string_view text, bool select) override
    {
        lines.emplace_back(text);
        severities.push_back(severity);
        if (select)
            selectLast();
    }
    void selectLast() override { selected = static_cast<int>(lines.size()) - 1; }

    // Whether any line has this severity.
    bool has(Severity severity) const
    {
        for (Severity s : severities)
            if (s == severity)
                return true;
        return false;
    }

    std::vector<std::string> lines;
    std::vector<Severity> severities;
    int selected = -1;
};

// A log that keeps nothing.
class DiscardLog : public MessageLog {
public:
    void add(Severity, std::string_view, bool) override {}
    void selectLast() override {}
};

// Passes every line on to another log and remembers the worst severity seen.
class SeverityWatch : public MessageLog {
public:
    explicit SeverityWatch(MessageLog& inner) : inner_(inner) {}
    void add(Severity severity, std::string_view text, bool select) override
    {
        if (severity > worst_)
            worst_ = severity;
        inner_.add(severity, text, select);
    }
    void selectLast() override { inner_.selectLast(); }
    void setSubject(std::string_view path) override { inner_.setSubject(path); }
    Severity worst() const noexcept { return worst_; }

private:
    MessageLog& inner_;
    Severity worst_ = Severity::info;
};

}  // namespace korvane
