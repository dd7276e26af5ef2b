#include "tests/cli/cli_process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace korvane::test {

namespace {

constexpr auto runLimit = std::chrono::minutes(2);

// Writes all of `bytes` to `fd`, then closes it; a reader that ends early
// ends the writing.
void writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

// Reads `fd` to its end into `text`, then closes it.
void readAll(int fd, std::string& text)
{
    char block[65536];
    ssize_t n = 0;
    while ((n = ::read(fd, block, sizeof block)) > 0)
        text.append(block, static_cast<std::size_t>(n));
    ::close(fd);
}

// Whether process `pid` holds a file of `dir` open for writing, other than
// the files its standard output and error go to.
bool writesInFolder(pid_t pid, const std::filesystem::path& dir)
{
    const std::filesystem::path process = "/proc/" + std::to_string(pid);
    try {
        const std::string folder = std::filesystem::weakly_canonical(dir).string() + "/";
        for (const auto& entry : std::filesystem::directory_iterator(process / "fd")) {
            std::error_code ec;
            const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
            if (ec || !target.starts_with(folder) || target == folder + ".stdout" || target == folder + ".stderr")
                continue;
            std::ifstream info(process / "fdinfo" / entry.path().filename());
            for (std::string line; std::getline(info, line);)
                if (line.starts_with("flags:") && (std::stoul(line.substr(6), nullptr, 8) & O_ACCMODE) != O_RDONLY)
                    return true;
        }
    } catch (const std::exception&) {
        // The process ended while its descriptors were read.
    }
    return false;
}

// A pipe whose writing end (second) blocks at once: its buffer is full.
bool fullPipe(int ends[2])
{
    if (::pipe(ends) != 0)
        return false;
    ::fcntl(ends[1], F_SETPIPE_SZ, 4096);
    const int flags = ::fcntl(ends[1], F_GETFL);
    ::fcntl(ends[1], F_SETFL, flags | O_NONBLOCK);
    const std::string filler(4096, '.');
    while (::write(ends[1], filler.data(), filler.size()) > 0) {
    }
    while (::write(ends[1], filler.data(), 1) > 0) {
    }
    return ::fcntl(ends[1], F_SETFL, flags) == 0;
}

}  // namespace

CliRun runCli(const std::vector<std::string>& args, const std::filesystem::path& dir, const CliStart& start)
{
    const auto outPath = dir / ".stdout";
    const auto errPath = dir / ".stderr";
    std::vector<std::string> argvText{KORVANE_CLI};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : argvText)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string outTarget = start.stdoutPath.empty() ? outPath.string() : start.stdoutPath;

    int input[2] = {-1, -1};
    if (start.input && ::pipe(input) != 0)
        return {};
    int output[2] = {-1, -1};
    if ((start.stdoutPipe || start.closedPipe) && ::pipe(output) != 0)
        return {};
    if (start.closedPipe)
        ::close(output[0]);
    int blocked[2] = {-1, -1};
    if (start.blockedStderr && !fullPipe(blocked))
        return {};
    ::signal(SIGPIPE, SIG_IGN);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGPIPE, start.closedPipe ? SIG_IGN : SIG_DFL);
        int in = start.input ? input[0] : ::open("/dev/null", O_RDONLY);
        int out = start.stdoutPipe || start.closedPipe ? output[1]
                                                       : ::open(outTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = start.blockedStderr ? blocked[1] : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || ::chdir(dir.c_str()) != 0)
            ::_exit(127);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        if (start.input)
            ::close(input[1]);
        if (start.stdoutPipe)
            ::close(output[0]);
        if (start.blockedStderr) {
            ::close(blocked[0]);
            ::close(blocked[1]);
        }
        for (const auto& [fd, name] : start.appendTo) {
            const int file = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (file < 0 || ::dup2(file, fd) != fd)
                ::_exit(127);
            if (file != fd)
                ::close(file);
        }
        if (start.closedStdout)
            ::close(STDOUT_FILENO);
        if (start.closedStderr)
            ::close(STDERR_FILENO);
        ::setenv("TZ", start.zone.c_str(), 1);
        for (const std::string& setting : start.environment) {
            const std::size_t eq = setting.find('=');
            ::setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
        }
        if (start.signalWhileWriting != 0) {
            // A signal that dumps core (SIGQUIT) leaves no core file in the folder.
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
        }
        if (start.fileSizeLimit) {
            const rlimit size{*start.fileSizeLimit, *start.fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &size) != 0)
                ::_exit(127);
        }
        if (start.user &&
            (::setgroups(0, nullptr) != 0 || ::setgid(start.user->gid) != 0 || ::setuid(start.user->uid) != 0))
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    std::thread writer;
    if (start.input) {
        ::close(input[0]);
        writer = std::thread(writeAll, input[1], *start.input);
    }
    if (start.closedPipe)
        ::close(output[1]);
    if (start.blockedStderr)
        ::close(blocked[1]);
    CliRun run;
    std::thread reader;
    if (start.stdoutPipe) {
        ::close(output[1]);
        reader = std::thread(readAll, output[0], std::ref(run.out));
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + runLimit;
    pid_t ended = 0;
    bool signalled = start.signalWhileWriting == 0;
    while (pid > 0 && (ended = ::waitpid(pid, &status, WNOHANG)) == 0) {
        if (!signalled && writesInFolder(pid, dir)) {
            ::kill(pid, start.signalWhileWriting);
            signalled = true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (writer.joinable())
        writer.join();
    if (reader.joinable())
        reader.join();
    if (!run.timedOut && ended == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    if (!run.timedOut && ended == pid && WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    if (start.blockedStderr)
        ::close(blocked[0]);
    if (start.stdoutPath.empty() && !start.stdoutPipe)
        run.out = readFile(outPath);
    if (!start.blockedStderr)
        run.err = readFile(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> splitLines(const std::string& text)
{
    // A "\r" before the line end stays in the line, and a final "\n" adds no empty line.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace korvane::test
