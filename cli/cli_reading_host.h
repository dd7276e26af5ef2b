#pragma once

#include "cli/progress_bar.h"
#include "core/reading_host.h"

namespace korvane {

// The reading state of the batch front end: flags and label lists as in the
// headless host, with the reader's progress shown on the progress bar.
class CliReadingHost : public HeadlessReadingHost {
public:
    explicit CliReadingHost(ProgressBar& bar) : bar_(bar) {}

    void reportProgress(const ReadProgress& progress) override
    {
        bar_.update(progress.bytesDone, progress.rowsInTable);
    }

private:
    ProgressBar& bar_;
};

}  // namespace korvane
