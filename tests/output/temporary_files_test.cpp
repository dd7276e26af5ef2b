#include "output/temporary_files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "output/staged_file.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

// A save stopped by a signal: the child writes part of a file and gives it
// its hidden name, which it has from the start where the file system refuses
// unnamed files and otherwise for the moment before it is renamed into
// place, and is stopped before it is done.
TEST(TemporaryFiles, EverySignalThatEndsASaveRemovesItsFile)
{
    test::TempFolder folder;
    const std::string target = folder.file("out.csv");
    std::ofstream(target) << "old\n";
    for (StagedFile::Kind kind : {StagedFile::Kind::named, StagedFile::Kind::unnamedWherePossible}) {
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGPIPE,
                           SIGXCPU, SIGABRT, SIGRTMIN + 1}) {
            SCOPED_TRACE(std::string(kind == StagedFile::Kind::named ? "named" : "unnamed") + " file, signal " +
                         std::to_string(signal));
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                const rlimit noCore{0, 0};
                ::setrlimit(RLIMIT_CORE, &noCore);
                ::signal(signal, SIG_DFL);  // as a program is started, whatever the test's starter ignores
                guardSavesAgainstSignals();
                StagedFile file;
                const int fd = file.create(folder.path().string(), kind);
                if (fd < 0 || ::write(fd, "Date,Time,A\r\n", 13) != 13 || !file.name(fd))
                    ::_exit(3);
                ::raise(signal);
                ::_exit(4);  // not reached
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
            EXPECT_EQ(WTERMSIG(status), signal);
            std::set<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
                names.insert(entry.path().filename().string());
            EXPECT_EQ(names, std::set<std::string>{"out.csv"});
            std::ifstream in(target);
            std::string line;
            std::getline(in, line);
            EXPECT_EQ(line, "old");
        }
    }
}

// A hangup ignored by the program's starter (nohup) stays ignored.
TEST(TemporaryFiles, AnIgnoredSignalStaysIgnored)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGHUP, SIG_IGN);
        guardSavesAgainstSignals();
        ::raise(SIGHUP);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace korvane
