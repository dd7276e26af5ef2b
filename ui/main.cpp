#include <QApplication>
#include <QMessageBox>

#include <stdexcept>

#include "ui/korvane_app.h"
#include "ui/program_icon.h"

int main(int argc, char* argv[])
{
    korvane::CKorvaneApp app;
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setWindowIcon(korvane::programIcon());
    try {
        return app.run();
    } catch (const std::invalid_argument& error) {
        // The window's set-up stops when its default times cannot be built;
        // say why instead of ending without a word.
        QMessageBox::critical(nullptr, QStringLiteral("Korvane"), QString::fromUtf8(error.what()));
        return 1;
    }
}
