#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "session/program_start.h"
#include "ui/display_check.h"
#include "ui/korvane_app.h"
#include "ui/program_icon.h"

int main(int argc, char* argv[])
{
    korvane::startProgram(argv);
    // Without a display Qt would end the program inside its platform
    // plugin; say why in one line instead.
    if (const auto problem = korvane::displayProblem([](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            return value ? std::optional<std::string>(value) : std::nullopt;
        })) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 1;
    }
    korvane::CKorvaneApp app;
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setWindowIcon(korvane::programIcon());
    // Files named on the command line (what Qt leaves of it) are read at start.
    std::vector<std::string> files;
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        files.push_back(QFile::encodeName(QFileInfo(arguments[i]).absoluteFilePath()).toStdString());
    try {
        return app.run(std::move(files));
    } catch (const std::invalid_argument& error) {
        // The window's set-up stops when its default times cannot be built;
        // say why instead of ending without a word.
        QMessageBox::critical(nullptr, QStringLiteral("Korvane"), QString::fromUtf8(error.what()));
        return 1;
    }
}
