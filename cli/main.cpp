// korvane-cli: the batch front end. Reads the command line into a job and
// runs it with the same engine, settings and messages as the window.
#include <cstdio>
#include <new>

#include "cli/job_runner.h"
#include "cli/option_parser.h"
#include "core/large_page_heap.h"
#include "output/standard_descriptors.h"
#include "output/temporary_files.h"

int main(int argc, char** argv)
{
    // Run with a standard stream closed (2>&-), an output file would take its
    // number and the log lines would be written into it.
    korvane::holdClosedStandardDescriptors();
    korvane::restartWithLargePageHeap(argv);
    // A save stopped by Ctrl-C, kill or the file size limit leaves its target
    // as it was, and no temporary file beside it.
    korvane::guardSavesAgainstSignals();
    auto parsed = korvane::parseCommandLine(argc, argv);
    if (parsed.exitNow)
        return *parsed.exitNow;
    try {
        return korvane::runJob(std::move(parsed.job));
    } catch (const std::bad_alloc&) {
        // Reads and saves end on it with their own message; memory that runs
        // out anywhere else (a conversion, a fill) ends the job, and a file
        // being written is removed on the way out.
        std::fputs("ERROR: Memory ran out; the job was not finished.\n", stderr);
        return korvane::jobPartlyFailed;
    }
}
