// korvane-cli: the batch front end. Reads the command line into a job and
// runs it with the same engine, settings and messages as the window.
#include "cli/job_runner.h"
#include "cli/option_parser.h"
#include "core/large_page_heap.h"

int main(int argc, char** argv)
{
    korvane::restartWithLargePageHeap(argv);
    auto parsed = korvane::parseCommandLine(argc, argv);
    if (parsed.exitNow)
        return *parsed.exitNow;
    return korvane::runJob(std::move(parsed.job));
}
