#pragma once

#include <string>
#include <string_view>

namespace korvane {

// Where a labels-only read puts the merged label list: the system clipboard
// in the window, standard output in the batch front end.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's text. False when no memory for the text could
    // be had; the clipboard is then left as it was.
    virtual bool setText(std::string_view text) = 0;
};

class MemoryClipboard : public Clipboard {
public:
    bool setText(std::string_view newText) override
    {
        if (failNext) {
            failNext = false;
            return false;
        }
        text.assign(newText);
        ++writes;
        return true;
    }

    std::string text;
    int writes = 0;
    bool failNext = false;  // lets a test simulate a clipboard without memory
};

}  // namespace korvane
