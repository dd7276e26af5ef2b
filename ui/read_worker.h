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
        // A job's progress: `done` of `total` units.
        std::function<void(std::size_t done, std::size_t total)> jobProgress = {};
    };
    // Work other than a read (a save) run on the thread: it reports through
    // `log`, tells its progress through `progress`, and returns whether it
    // ran to its end.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;
    using Job = std::function<bool(MessageLog& log, const Progress& progress)>;

    explicit ReadWorker(Listener listener, QObject* parent = nullptr);
    ~ReadWorker() override;

    // Starts reading the files with the session's read plan, which each file
    // takes anew as it starts (`only`: a last override for these files alone).
    // Only one read runs at a time. Says started() before the reading thread
    // touches the session.
    void start(Session& session, std::vector<std::string> paths, ReadOrigin origin,
               std::optional<LayoutOverride> only = std::nullopt);
    // Starts a job on the thread; only one read or job runs at a time. Says
    // started() first.
    void startJob(Job job);
    bool running() const noexcept { return running_; }
    // Whether the work running (or run last) is a job rather than a read.
    bool runningJob() const noexcept { return job_; }
    // The number of files of the read running (or run last).
    std::size_t fileCount() const noexcept { return files_; }

    // The log of the work on its own thread: lines reach the window in their
    // order among the work's other lines. For the read's threads, while the
    // work runs; a read writes to it from one thread at a time, in order.
    MessageLog& workLog();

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
    struct ReadProgressEvent {
        std::size_t file;
        std::size_t files;
        ReadProgress progress;
    };
    struct JobProgress {
        std::size_t done;
        std::size_t total;
    };
    struct FileRead {
        ReadReport report;
    };
    struct Finished {
        bool allRead;
    };
    using Event = std::variant<Line, SelectLast, ReadProgressEvent, JobProgress, FileRead, Finished>;

    class ForwardingLog;

    void post(Event event);
    void begin();
    void deliver();
    std::stop_token stopFor(std::size_t file);

    Listener listener_;
    std::unique_ptr<ForwardingLog> workLog_;
    std::jthread thread_;
    bool running_ = false;
    bool job_ = false;
    std::size_t files_ = 0;

    std::mutex mutex_;
    std::vector<Event> pending_;  // events not yet delivered to the window
    std::stop_source fileStop_;   // the file being read
    std::stop_source cancel_;     // the whole read
};

}  // namespace korvane
