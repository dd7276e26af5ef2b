#pragma once

namespace korvane {

// What each front end does first, before it opens a file: a standard stream
// that is closed (2>&-) is held open on /dev/null, so that no file an output
// opens takes its number and the log is never written into an output; the
// program runs again on the large-page heap where the system offers one
// (`argv` as main got it); and every signal that ends the program leaves a
// save's target as it was, with no temporary file beside it.
void startProgram(char** argv);

}  // namespace korvane
