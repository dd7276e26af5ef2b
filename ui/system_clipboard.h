#pragma once

#include "session/clipboard.h"

namespace korvane {

// The system clipboard as plain text.
class SystemClipboard : public Clipboard {
public:
    bool setText(std::string_view text) override;
};

}  // namespace korvane
