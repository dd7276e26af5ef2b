#pragma once

#include <functional>
#include <string>

#include "core/message_log.h"
#include "core/question.h"
#include "session/clipboard.h"
#include "session/session.h"
#include "ui/control_settings.h"
#include "ui/file_dialog_state.h"
#include "ui/read_worker.h"
#include "ui/user_prompts.h"

namespace korvane {

// What the window's commands work with: the session, the window's settings,
// log and dialogs, the reading thread, the clipboard, and whom to tell that
// the table changed.
struct CommandContext {
    Session& session;
    ControlSettings& settings;
    MessageLog& log;
    UserPrompts& prompts;
    FileDialogState& fileDialog;
    ReadWorker& reader;
    Clipboard& clipboard;
    Question& question;
    std::function<void()> tableChanged;
};

}  // namespace korvane
