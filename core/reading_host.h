#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

// The window state a read works with: the busy and stop flags, the label
// lists, the reading state of the controls and the message pump.
struct ReadingState {
    bool readBusy = false;
    bool stopRequested = false;
    std::vector<std::string> labelFiles;
    std::vector<std::string> headerLabels;
};

// How far the current read has come, for a progress display.
struct ReadProgress {
    std::uint64_t bytesDone = 0;   // of the current file
    std::uint64_t bytesTotal = 0;  // of the current file
    std::size_t rowsInTable = 0;
};

class ReadingHost {
public:
    virtual ~ReadingHost() = default;
    virtual ReadingState& state() = 0;
    // On: disables the commands that change the table or write output and
    // relabels the read button; off: the reverse. Changes no flag.
    virtual void setReadingState(bool on) = 0;
    // Lets the front end handle pending events between data lines. Called
    // after every stored line, so it must be nearly free when idle.
    virtual bool pumpMessages() = 0;
    // Called now and then during a read (per block, not per line).
    virtual void reportProgress(const ReadProgress&) {}
};

// A host without a window: flags and lists only, the pump does nothing.
class HeadlessReadingHost : public ReadingHost {
public:
    ReadingState& state() override { return readingState; }
    void setReadingState(bool on) override { readingStateOn = on; }
    bool pumpMessages() override { return true; }

    ReadingState readingState;
    bool readingStateOn = false;
};

}  // namespace korvane
