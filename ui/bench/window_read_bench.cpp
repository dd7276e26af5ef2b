// Times one read of logger files through the window (offscreen) against the
// same job through korvane-cli, in one run:
//   bench_window_read <korvane-cli> <file>...
// Both read every file as a label template first, then as data, with the
// default settings, and write nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "session/program_start.h"
#include "ui/korvane_dlg.h"
#include "ui/main_window_layout.h"

namespace {

using namespace korvane;

// Answers each file dialog with the next queued list of paths.
class QueuedFiles : public UserPrompts {
public:
    std::vector<std::string> chooseFiles(FileDialogKind, FileDialogState& state) override
    {
        state.fileNames = answers.empty() ? std::vector<std::string>{} : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return state.fileNames;
    }
    bool askYesNo(std::string_view, std::string_view) override { return false; }
    Answer askOkCancel(std::string_view, std::string_view) override { return Answer::ok; }
    void inform(std::string_view, std::string_view) override {}
    bool askDiscard(std::string_view, std::string_view) override { return true; }
    std::optional<std::string> askText(std::string_view, std::string_view, std::string_view) override
    {
        return std::nullopt;
    }

    std::deque<std::vector<std::string>> answers;
};

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double windowRead(const std::vector<std::string>& files, std::size_t& rows)
{
    Session session;
    QueuedFiles prompts;
    CKorvaneDlg window(session, prompts);
    window.show();
    QCoreApplication::processEvents();
    auto start = std::chrono::steady_clock::now();
    for (const std::string& f : files) {
        prompts.answers.push_back({f});
        static_cast<QPushButton*>(window.control(mainId::readLabelTemplate))->click();
    }
    prompts.answers.push_back(files);
    static_cast<QPushButton*>(window.control(mainId::readCsvData))->click();
    // The read runs on its own thread; the window handles events until it
    // ends, sleeping between them as the program's event loop does (a loop
    // that polled would take a core from the read). The timer only makes
    // sure the loop looks at the state now and then.
    QTimer tick;
    tick.start(100);
    while (window.reading())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    auto elapsed = std::chrono::steady_clock::now() - start;
    rows = session.table().rowCount();
    return seconds(elapsed);
}

double cliRead(const std::string& cli, const std::vector<std::string>& files)
{
    std::string command = "'" + cli + "' -q";
    for (const std::string& f : files)
        command += " --labels '" + f + "'";
    for (const std::string& f : files)
        command += " '" + f + "'";
    auto start = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    auto elapsed = std::chrono::steady_clock::now() - start;
    if (status != 0)
        std::fprintf(stderr, "korvane-cli ended with status %d\n", status);
    return seconds(elapsed);
}

}  // namespace

int main(int argc, char* argv[])
{
    korvane::startProgram(argv);  // as the window's own program starts
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s KORVANE_CLI FILE...\n", argv[0]);
        return 2;
    }
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string cli = argv[1];
    std::vector<std::string> files(argv + 2, argv + argc);
    QApplication app(argc, argv);

    // Alternating runs; the best of each counts, which keeps other load on
    // the machine out of the comparison as far as possible.
    constexpr int runs = 3;
    double cliSeconds = 1e300;
    double windowSeconds = 1e300;
    std::size_t rows = 0;
    for (int i = 0; i < runs; ++i) {
        cliSeconds = std::min(cliSeconds, cliRead(cli, files));
        windowSeconds = std::min(windowSeconds, windowRead(files, rows));
    }
    std::printf("korvane-cli read: %.3f s (best of %d)\n", cliSeconds, runs);
    std::printf("window read:      %.3f s (best of %d, %zu rows)\n", windowSeconds, runs, rows);
    std::printf("window / cli:     %.3f\n", windowSeconds / cliSeconds);
    return 0;
}
