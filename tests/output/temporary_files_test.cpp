/*
 * Forks a child that interrupts its own half-finished save, then checks from the parent that the
 * folder holds just the old target with its old content. The parent must wait for the child before
 * it looks.
 */
#include "output/temporary_files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "output/output_file.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

// A save stopped by a signal: the child writes part of a file and is
// interrupted before it closes it.
TEST(TemporaryFiles, ASaveStoppedByASignalLeavesNoTemporaryFile)
{
    test::TempFolder folder;
    const std::string target = folder.file("out.csv");
    std::ofstream(target) << "old\n";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Installed after the fork, so the test runner keeps its own signal handling.
        removeTemporaryFilesOnSignals();
        OutputFile file;
        if (!file.open(target))
            ::_exit(3);
        file.write("Date,Time,A\r\n");
        ::raise(SIGINT);
        ::_exit(4);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must still die from the signal after the cleanup, not exit normally; codes 3 and 4
    // tell which step went wrong.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"out.csv"});
    std::ifstream in(target);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "old");
}

}  // namespace
}  // namespace korvane
