#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <QObject>

#include "core/message_log.h"
#include "input/read_control.h"
#include "input/read_report.h"
#include "session/session.h"

namespace korvane {

// Runs a read of several files on a thread of its own, so that the window
// keeps painting and answering while it runs. What the read says, how far it
// has come and what each file decided reach the window's thread in the
// order they happened; nothing of the window is touched from the reading
// thread.
class ReadWorker : public QObject {
    Q_OBJECT
public:
    // What the window is told, on its own thread.
    struct Listener {
        MessageLog& log;
        std::function<void(std::size_t file, std::size_t files, const ReadProgress&)> progress;
        std::function<void(const ReadReport&)> fileRead;
        std::function<void(bool allRead)> finished;
    };

    explicit ReadWorker(Listener listener, QObject* parent = nullptr);
    ~ReadWorker() override;

    // Starts reading the files; `settingsForFile` is called on the reading
    // thread when each file starts. Only one read runs at a time. Says
    // started() before the reading thread touches the session.
    void start(Session& session, std::vector<std::string> paths, ReadOrigin origin, SettingsForFile settingsForFile);
    bool running() const noexcept { return running_; }

    // Ends the file being read; the read goes on with the next file.
    void stopCurrentFile();
    // Ends the read before the next block and waits for it to return.
    void cancelAndWait();

signals:
    void started();

private:
    struct Line {
        LogLine line;
        bool select;
    };
    struct SelectLast {};
    struct Progress {
        std::size_t file;
        std::size_t files;
        ReadProgress progress;
    };
    struct FileRead {
        ReadReport report;
    };
    struct Finished {
        bool allRead;
    };
    using Event = std::variant<Line, SelectLast, Progress, FileRead, Finished>;

    class ForwardingLog;

    void post(Event event);
    void deliver();
    std::stop_token stopFor(std::size_t file);

    Listener listener_;
    std::jthread thread_;
    bool running_ = false;

    std::mutex mutex_;
    std::vector<Event> pending_;  // events not yet delivered to the window
    std::stop_source fileStop_;   // the file being read
    std::stop_source cancel_;     // the whole read
};

}  // namespace korvane
