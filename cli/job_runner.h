#pragma once

#include "cli/cli_job.h"

namespace korvane {

// Exit statuses of a job that ran.
inline constexpr int jobSucceeded = 0;
inline constexpr int jobPartlyFailed = 1;  // a file, readings or an output were lost or refused; the rest was done

// Runs the job on one session, step by step in the window's order: label
// templates, output template, the files, conversion, fills, fill blanks,
// preview, CSV output, XML output. The log goes to stderr (with --quiet
// only its warnings and errors); the CSV goes to stdout for "-o -", and so
// does the label list of --labels-only. Any error in the log makes the
// status jobPartlyFailed.
int runJob(CliJob job);

}  // namespace korvane
