// korvane-cli: the batch front end. Reads the command line into a job and
// runs it with the same engine, settings and messages as the window.
#include <cstdio>
#include <new>

#include "cli/job_runner.h"
#include "cli/option_parser.h"
#include "session/program_start.h"

int main(int argc, char** argv)
{
    korvane::startProgram(argv);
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
