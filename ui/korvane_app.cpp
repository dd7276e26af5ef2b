#include "ui/korvane_app.h"

#include "ui/korvane_dlg.h"

namespace korvane {

int CKorvaneApp::run()
{
    CKorvaneDlg window(session, prompts_);
    prompts_.setParent(&window);
    mainWindow = &window;
    window.exec();
    mainWindow = nullptr;
    return 0;
}

}  // namespace korvane
