#include "ui/read_worker.h"

#include <QMetaObject>
#include <QTimer>

namespace korvane {

namespace {

// How long a delivery waits for more events after the first of a batch.
constexpr std::chrono::milliseconds deliveryPause{50};

}  // namespace

// The read's log on the read's threads: every line becomes an event.
class ReadWorker::ForwardingLog : public MessageLog {
public:
    explicit ForwardingLog(ReadWorker& worker) : worker_(worker) {}
    void add(Severity severity, std::string_view text, bool select) override
    {
        worker_.post(Line{{severity, std::string(text)}, select});
    }
    void selectLast() override { worker_.post(SelectLast{}); }

private:
    ReadWorker& worker_;
};

ReadWorker::ReadWorker(Listener listener, QObject* parent)
    : QObject(parent), listener_(std::move(listener)), workLog_(std::make_unique<ForwardingLog>(*this))
{}

MessageLog& ReadWorker::workLog()
{
    return *workLog_;
}

void ReadWorker::begin()
{
    if (thread_.joinable())
        thread_.join();  // the last work has said it finished; let its thread go
    running_ = true;
    emit started();
    {
        std::lock_guard lock(mutex_);
        fileStop_ = std::stop_source();
    }
    cancel_ = std::stop_source();
}

void ReadWorker::startJob(Job job)
{
    job_ = true;
    begin();
    thread_ = std::jthread([this, job = std::move(job)] {
        const bool done = job(*workLog_, [this](std::size_t d, std::size_t total) { post(JobProgress{d, total}); });
        post(Finished{done});
    });
}

ReadWorker::~ReadWorker()
{
    // The window is going: nothing more is delivered to it.
    cancel_.request_stop();
    if (thread_.joinable())
        thread_.join();
}

void ReadWorker::start(Session& session, std::vector<std::string> paths, ReadOrigin origin,
                       std::optional<LayoutOverride> only)
{
    job_ = false;
    files_ = paths.size();
    begin();
    thread_ = std::jthread([this, &session, paths = std::move(paths), origin, only = std::move(only),
                            first = session.readPlan(), cancel = cancel_.get_token()] {
        ForwardingLog& log = *workLog_;
        FilesReadControl control;
        control.cancel = cancel;
        control.stopFor = [this](std::size_t file) { return stopFor(file); };
        control.progress = [this](std::size_t file, std::size_t files, const ReadProgress& p) {
            post(ReadProgressEvent{file, files, p});
        };
        control.fileRead = [this](const ReadReport& report) { post(FileRead{report}); };
        control.firstPlan = first;
        const bool allRead = session.readFiles(paths, origin, control, log, only).allRead;
        post(Finished{allRead});
    });
}

std::stop_token ReadWorker::stopFor(std::size_t file)
{
    // A stop asked for before the first file started is that file's.
    std::lock_guard lock(mutex_);
    if (file > 0)
        fileStop_ = std::stop_source();
    return fileStop_.get_token();
}

void ReadWorker::stopCurrentFile()
{
    std::lock_guard lock(mutex_);
    fileStop_.request_stop();
}

void ReadWorker::cancelAndWait()
{
    cancel_.request_stop();
    if (thread_.joinable())
        thread_.join();
    deliver();
}

void ReadWorker::post(Event event)
{
    const bool last = std::holds_alternative<Finished>(event);
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        first = pending_.empty();
        pending_.push_back(std::move(event));
    }
    // One delivery takes every event waiting, so one call is queued per
    // batch. The delivery waits a moment for more events: the window then
    // draws the message list once for many lines instead of once for each,
    // which took more of its time than the read itself.
    // The end of the work is delivered at once, with whatever waits before it.
    if (last)
        QMetaObject::invokeMethod(
            this, [this] { deliver(); }, Qt::QueuedConnection);
    else if (first)
        QMetaObject::invokeMethod(
            this, [this] { QTimer::singleShot(deliveryPause, this, [this] { deliver(); }); }, Qt::QueuedConnection);
}

void ReadWorker::deliver()
{
    std::vector<Event> events;
    {
        std::lock_guard lock(mutex_);
        events.swap(pending_);
    }
    for (Event& event : events) {
        if (auto* line = std::get_if<Line>(&event)) {
            listener_.log.add(line->line.severity, line->line.text, line->select);
        } else if (std::holds_alternative<SelectLast>(event)) {
            listener_.log.selectLast();
        } else if (auto* progress = std::get_if<ReadProgressEvent>(&event)) {
            if (listener_.progress)
                listener_.progress(progress->file, progress->files, progress->progress);
        } else if (auto* job = std::get_if<JobProgress>(&event)) {
            if (listener_.jobProgress)
                listener_.jobProgress(job->done, job->total);
        } else if (auto* read = std::get_if<FileRead>(&event)) {
            if (listener_.fileRead)
                listener_.fileRead(read->report);
        } else if (auto* finished = std::get_if<Finished>(&event)) {
            running_ = false;
            if (listener_.finished)
                listener_.finished(finished->allRead);
        }
    }
}

}  // namespace korvane
