#pragma once

#include <string>
#include <vector>

#include "session/session.h"
#include "ui/user_prompts.h"

namespace korvane {

class CKorvaneDlg;

// The application object: owns the one session (and with it the table) for
// the whole run and points to the main window while it runs.
class CKorvaneApp {
public:
    // Shows the main window modally until it ends, reading `files` once it
    // runs; returns the exit code.
    int run(std::vector<std::string> files = {});

    Session session;
    CKorvaneDlg* mainWindow = nullptr;

private:
    SystemPrompts prompts_;
};

}  // namespace korvane
