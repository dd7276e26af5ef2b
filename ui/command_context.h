#pragma once

#include "core/message_log.h"
#include "output/question.h"
#include "session/clipboard.h"
#include "session/session.h"
#include "ui/control_settings.h"
#include "ui/file_dialog_state.h"
#include "ui/read_worker.h"
#include "ui/user_prompts.h"

namespace korvane {

// What the window's commands work with: the session, the window's settings,
// log and dialogs, the reading thread and the clipboard.
struct CommandContext {
    Session& session;
    ControlSettings& settings;
    MessageLog& log;
    UserPrompts& prompts;
    FileDialogState& fileDialog;
    ReadWorker& reader;
    Clipboard& clipboard;
    Question& question;
};

}  // namespace korvane
