#pragma once

#include "cli/cli_job.h"

namespace korvane {

// Exit statuses of a job that ran.
inline constexpr int jobSucceeded = 0;
inline constexpr int jobPartlyFailed = 1;  // a file or an output failed; the rest was done

// Runs the job with the engine, step by step in the window's order: label
// templates, output template, the files, conversion, fills, fill blanks,
// preview, CSV output, XML output. The log goes to stderr unless the job is
// quiet; the CSV goes to stdout for "-o -", and so does the label list of
// --labels-only.
int runJob(CliJob job);

}  // namespace korvane
