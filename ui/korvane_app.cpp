/*
 * Shows the main window modally over the application's session and clears the pointer to it before
 * the window is destroyed.
 */
#include "ui/korvane_app.h"

#include "ui/korvane_dlg.h"

namespace korvane {

int CKorvaneApp::run(std::vector<std::string> files)
{
    CKorvaneDlg window(session, prompts_);
    prompts_.setParent(&window);
    mainWindow = &window;
    window.readAtStart(std::move(files));
    window.exec();
    mainWindow = nullptr;
    return 0;
}

}  // namespace korvane
