#include <QApplication>

#include "ui/korvane_app.h"
#include "ui/program_icon.h"

int main(int argc, char* argv[])
{
    korvane::CKorvaneApp app;
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setWindowIcon(korvane::programIcon());
    return app.run();
}
