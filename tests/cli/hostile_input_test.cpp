// Bad input, failing outputs and load, run through the real korvane-cli: each
// row is a small made-up input, the options, the exit status, a line the log
// must hold and the table that must come out.
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/cli/cli_fixture.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// Lines joined with CR LF, each ended.
std::string crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Every byte of a literal, NUL bytes too.
template <std::size_t N>
std::string bytes(const char (&text)[N])
{
    // The length comes from the literal's type, because a string built from the pointer alone
    // would stop at the first NUL. N also counts the terminating NUL, so N - 1 leaves that one
    // out: "1\0.5" has N = 5 and gives 4 bytes.
    return std::string(text, N - 1);
}

// Must stay above twoReadings and twoRows: both are built from it, and constants of one file are
// initialised in the order they are written.
const std::string header = "Date,Time,A";
const std::string twoReadings = crlf({header, "03/25/2015,14:00:10,1.5", "03/25/2015,14:01:10,2.5"});
// What twoReadings becomes at the default one-minute interval: 14:00:10 and 14:01:10 go to the
// nearest full minute, and values are written with two decimals.
const std::string twoRows = crlf({header, "03/25/2015,14:00:00,  1.50", "03/25/2015,14:01:00,  2.50"});

// A readings at one per minute from 00:00 on the given day, `count` lines.
std::string minuteLines(const std::string& date, int count, int firstValue = 0)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        char line[64];
        // Line i = 125 reads 02:05:00. The hour wraps after 1440 lines while the date stays, so a
        // larger count would repeat times of the same day.
        std::snprintf(line, sizeof line, "%s,%02d:%02d:00,%d\r\n", date.c_str(), i / 60 % 24, i % 60, firstValue + i);
        text += line;
    }
    return text;
}

// Whole days of readings, one a minute, beyond what the layout is decided from.
std::string days(const std::vector<std::string>& dates)
{
    // Each date adds 1440 lines whose values start again at 0, so six dates make 8640 readings.
    std::string text;
    for (const std::string& date : dates)
        text += minuteLines(date, 24 * 60);
    return text;
}

// A header of `labels` channels C0, C1, ... and one line holding 0, 1, ...
std::string wideFile(int labels, const std::string& date)
{
    // Three labels give "Date,Time,C0,C1,C2" over "03/25/2015,14:00:00,0,1,2". A channel's value
    // equals its number, so a reading that slips into a neighbouring column shows in the output.
    std::string head = "Date,Time";
    std::string line = date + ",14:00:00";
    for (int i = 0; i < labels; ++i) {
        head += ",C" + std::to_string(i);
        line += "," + std::to_string(i);
    }
    return crlf({head, line});
}

// What korvane-cli writes for wideFile's line with the first `kept` channels.
std::string wideOutput(int kept, const std::vector<std::string>& dates)
{
    std::string head = "Date,Time";
    for (int i = 0; i < kept; ++i)
        head += ",C" + std::to_string(i);
    std::vector<std::string> lines{head};
    for (const std::string& date : dates) {
        std::string line = date + ",14:00:00, ";  // the first value follows a space
        for (int i = 0; i < kept; ++i) {
            char value[32];
            // The width of five pads small values only: 3 gives " 3.00", while 4094 is written in
            // full as 4094.00.
            std::snprintf(value, sizeof value, "%s%5.2f", i == 0 ? "" : ",", static_cast<double>(i));
            line += value;
        }
        lines.push_back(line);
    }
    return crlf(lines);
}

// A one-shot writer of a FIFO: a child process that opens it, writes the
// text once and ends. A reader that opens the FIFO a second time waits for a
// writer that never comes.
class FifoWriter {
public:
    // The FIFO is made before the fork, so it exists by the time the constructor returns and a run
    // can open it at once. If mkfifo fails, pid_ stays -1 and the destructor has nothing to end.
    FifoWriter(const fs::path& fifo, std::string text)
    {
        if (::mkfifo(fifo.c_str(), 0600) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Blocks until a reader opens the FIFO, which is why this happens in a child process
            // and not in the test itself.
            const int fd = ::open(fifo.c_str(), O_WRONLY);
            std::size_t done = 0;
            while (fd >= 0 && done < text.size()) {
                // A FIFO may take only part of the text at once, so writing goes on from `done`
                // until all is out or the reader is gone.
                const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
                if (n <= 0)
                    break;
                done += static_cast<std::size_t>(n);
            }
            ::_exit(0);
        }
    }
    ~FifoWriter()
    {
        // The child may still be blocked in open when a run never touched the FIFO, so it is
        // killed before the wait. If it has already ended, its id stays reserved until waitpid
        // collects it, and the signal cannot reach another process.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would kill and wait for the same child a second time.
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;

private:
    pid_t pid_ = -1;
};

// A tmpfs of a few KiB at `dir`, unmounted at the end; only root may mount.
class SmallDisk {
public:
    // The folder is made first, as mount needs an existing mount point. Failure to mount is no
    // error here: it is kept in mounted_, and the caller decides what to do without the small
    // disk.
    explicit SmallDisk(fs::path dir) : dir_(std::move(dir))
    {
        fs::create_directories(dir_);
        mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=16k") == 0;
    }
    ~SmallDisk()
    {
        // Unmounts only what this object mounted; the folder itself is left for the caller to
        // remove.
        if (mounted_)
            ::umount(dir_.c_str());
    }
    // One object stands for one mount, so that it is unmounted once.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const noexcept { return mounted_; }

private:
    fs::path dir_;
    bool mounted_ = false;
};

// A file the row gives an owner and a mode before the run, which it must
// still have after it.
struct Owned {
    std::string name;
    bool byNobody = false;  // else owned by root
    fs::perms mode;
};

// What a row needs of the machine, else it is skipped and says why.
enum class Needs {
    nothing,
    root,          // to give files to another user, run as one, or mount a file system
    unnamedFiles,  // a file system that makes files without a name (O_TMPFILE) for the tests' folder
};

std::string needed(Needs needs)
{
    return needs == Needs::root ? "needs root, and the tests do not run as root"
                                : "needs O_TMPFILE, which the file system of the tests' folder refuses";
}

// The name of a signal, as kill -l gives it with SIG in front.
std::string signalName(int signal)
{
    const char* abbreviation = ::sigabbrev_np(signal);
    return abbreviation ? std::string("SIG") + abbreviation : std::to_string(signal);
}

// Every file and folder under `dir`, by its path from there.
std::set<std::string> everyName(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        names.insert(entry.path().lexically_relative(dir).string());
    return names;
}

struct Row {
    std::string what;                                        // the fault the row guards against
    std::vector<std::pair<std::string, std::string>> files;  // written into the run's folder first
    std::vector<std::string> args;
    int status = 0;
    std::string message;                  // a line the log holds ("" for none)
    std::optional<std::string> output;    // the whole standard output, when it is checked
    std::optional<std::size_t> rowCount;  // the lines of out.csv after its header, when counted
    CliStart start;
    std::string notInLog;                                         // text the log must not hold
    bool smallDisk = false;                                       // the row's files go on a full tmpfs at "small/"
    std::vector<std::pair<std::string, std::string>> filesAfter;  // name -> content after the run
    std::vector<std::pair<std::string, std::string>> links;       // name -> target, made before and kept after
    int endedBy = 0;                 // the signal that ends the run (then `status` is not checked)
    bool leavesNothingElse = false;  // after the run the folder holds only what it held and `filesAfter`
    bool asNobody = false;           // the run's user is nobody, in a folder anyone may write
    std::vector<Owned> owned;
    Needs needs = Needs::nothing;
};

std::vector<Row> hostileRows()
{
    const std::string bigColumns = "10/27/2024";
    std::vector<Row> rows;
    auto add = [&rows](Row row) { rows.push_back(std::move(row)); };

    // Hangs and lost files.
    add({.what = "an endless first line",
         .args = {"-o", "-", "/dev/zero"},
         .status = 1,
         .message = "Error reading input data file: first line longer than 1048576 bytes. Data was not imported"});
    add({.what = "standard input as -",
         .args = {"-q", "-o", "-", "-"},
         .output = twoRows,
         .start = {.input = twoReadings}});
    add({.what = "standard input as /dev/stdin",
         .args = {"-q", "-o", "-", "/dev/stdin"},
         .output = twoRows,
         .start = {.input = twoReadings}});
    add({.what = "a FIFO with a one-shot writer is opened once",
         .args = {"-q", "-o", "-", "fifo.csv"},
         .output = twoRows});
    // Every channel of every file: a stream is still opened once, and its
    // channels become columns as it is read.
    const std::string otherFile = crlf({"Date,Time,B,A", "03/25/2015,14:00:40,7,8"});
    const std::string allRows =
        crlf({"Date,Time,B,A", "03/25/2015,14:00:00, -999.00, 1.50", "03/25/2015,14:01:00,  7.00, 2.50"});
    add({.what = "a FIFO with a one-shot writer is opened once, taking every channel",
         .files = {{"b.csv", otherFile}},
         .args = {"-q", "--all-labels", "-o", "-", "b.csv", "fifo.csv"},
         .output = allRows});
    add({.what = "standard input taking every channel",
         .files = {{"b.csv", otherFile}},
         .args = {"-q", "--all-labels", "-o", "-", "b.csv", "-"},
         .output = allRows,
         .start = {.input = twoReadings}});
    add({.what = "a CSV output on a full disk keeps the old file",
         .files = {{"in.csv", header + "\r\n" + minuteLines("03/25/2015", 800)}, {"small/out.csv", twoRows}},
         .args = {"-q", "-o", "small/out.csv", "in.csv"},
         .status = 1,
         .message = "ERROR: Problem encountered writing CSV output file 'small/out.csv': No space left on device.  "
                    "The file was not saved; what it held before is kept.",
         .smallDisk = true,
         .filesAfter = {{"small/out.csv", twoRows}}});
    add({.what = "a CSV output past the file size limit (ulimit -f) keeps the old file and says why",
         .files = {{"in.csv", header + "\r\n" + minuteLines("03/25/2015", 800)}, {"out.csv", twoRows}},
         .args = {"-q", "-o", "out.csv", "in.csv"},
         .status = 1,
         .message = "ERROR: Problem encountered writing CSV output file 'out.csv': File too large.  The file was "
                    "not saved; what it held before is kept.",
         .start = {.fileSizeLimit = 16384},
         .filesAfter = {{"out.csv", twoRows}},
         .leavesNothingElse = true});
    // Stopped in the middle of a save: the run logs the template's missing
    // label once its output file is open, and the full standard error holds
    // it there until the signal comes.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGKILL})
        add({.what =
                 "a CSV output stopped by " + signalName(signal) + " keeps the old file and leaves nothing beside it",
             .files = {{"in.csv", twoReadings}, {"template.csv", "Date,Time,A,Missing\r\n"}, {"out.csv", "old\r\n"}},
             .args = {"-q", "--output-template", "template.csv", "-o", "out.csv", "in.csv"},
             .start = {.blockedStderr = true, .signalWhileWriting = signal},
             .filesAfter = {{"out.csv", "old\r\n"}},
             .endedBy = signal,
             .leavesNothingElse = true,
             .needs = signal == SIGKILL ? Needs::unnamedFiles : Needs::nothing});
    // A shell's > refuses a file its user may not write; so does a save,
    // though the folder would let it put a new file in the old one's place.
    add({.what = "a read-only file is not replaced, though its folder is writable",
         .files = {{"in.csv", twoReadings}, {"out.csv", "old\r\n"}},
         .args = {"-q", "-o", "out.csv", "in.csv"},
         .status = 1,
         .message = "   out.csv: Permission denied",
         .filesAfter = {{"out.csv", "old\r\n"}},
         .leavesNothingElse = true,
         .asNobody = true,
         .owned = {{"out.csv", true, fs::perms(0444)}},
         .needs = Needs::root});
    add({.what = "another user's file that its user may not write is not replaced",
         .files = {{"in.csv", twoReadings}, {"out.csv", "old\r\n"}},
         .args = {"-q", "-o", "out.csv", "in.csv"},
         .status = 1,
         .message = "   out.csv: Permission denied",
         .filesAfter = {{"out.csv", "old\r\n"}},
         .leavesNothingElse = true,
         .asNobody = true,
         .owned = {{"out.csv", false, fs::perms(0644)}},
         .needs = Needs::root});
    add({.what = "another user's file that anyone may write is not replaced by one who could not keep its owner",
         .files = {{"in.csv", twoReadings}, {"out.csv", "old\r\n"}},
         .args = {"-q", "-o", "out.csv", "in.csv"},
         .status = 1,
         .message = "   out.csv: Permission denied: its owner and group could not be kept",
         .filesAfter = {{"out.csv", "old\r\n"}},
         .leavesNothingElse = true,
         .asNobody = true,
         .owned = {{"out.csv", false, fs::perms(0666)}},
         .needs = Needs::root});
    add({.what = "a split save does not replace a dated file its user may not write",
         .files = {{"in.csv", crlf({header, "03/25/2015,14:00:10,1.5", "03/26/2015,14:01:10,2.5"})},
                   {"out 150325.csv", "old\r\n"}},
         .args = {"-q", "--split", "1", "-o", "out.csv", "in.csv"},
         .status = 1,
         .message = "ERROR: Problem encountered writing CSV output file 'out 150325.csv': Permission denied.  The "
                    "file was not saved; what it held before is kept.",
         .filesAfter = {{"out 150325.csv", "old\r\n"}},
         .leavesNothingElse = true,
         .asNobody = true,
         .owned = {{"out 150325.csv", false, fs::perms(0644)}},
         .needs = Needs::root});
    add({.what = "root writing into a user's 0600 file keeps its owner, so that the user can still read it",
         .files = {{"in.csv", twoReadings}, {"out.csv", "old\r\n"}},
         .args = {"-q", "-o", "out.csv", "in.csv"},
         .filesAfter = {{"out.csv", twoRows}},
         .owned = {{"out.csv", true, fs::perms(0600)}},
         .needs = Needs::root});
    // A split save's files are made beside the name it was given: a link at
    // its working name sends them nowhere else, and stays as it was.
    const std::string twoDays = crlf({header, "03/25/2015,14:00:10,1.5", "03/26/2015,14:01:10,2.5"});
    const std::vector<std::pair<std::string, std::string>> twoDayFiles = {
        {"out 150325.csv", crlf({header, "03/25/2015,14:00:00,  1.50"})},
        {"out 000000.csv", crlf({header, "03/26/2015,14:01:00,  2.50"})}};
    add({.what = "a split save's working name linked to /dev/null does not send its files there",
         .files = {{"in.csv", twoDays}},
         .args = {"-q", "--split", "1", "-o", "out.csv", "in.csv"},
         .filesAfter = twoDayFiles,
         .links = {{"out S01.csv", "/dev/null"}},
         .leavesNothingElse = true});
    {
        std::vector<std::pair<std::string, std::string>> after = twoDayFiles;
        after.emplace_back("small/x", "kept\r\n");
        add({.what = "a split save's working name linked into another file system makes its files beside the name",
             .files = {{"in.csv", twoDays}, {"small/x", "kept\r\n"}},
             .args = {"-q", "--split", "1", "-o", "out.csv", "in.csv"},
             .smallDisk = true,
             .filesAfter = after,
             .links = {{"out S01.csv", "small/x"}},
             .leavesNothingElse = true});
    }
    {
        std::string xml = "<?xml version=\"1.0\"?>\r\n<root>\r\n";
        for (int i = 0; i < 400; ++i)
            xml += "<item n=\"" + std::to_string(i) + "\">value</item>\r\n";
        xml += "</root>\r\n";
        add({.what = "an XML output on a full disk keeps the old file",
             .files = {{"small/out.xml", "old\r\n"}, {"big.xml", xml}},
             .args = {"-q", "--xml-output", "small/out.xml", "big.xml"},
             .status = 1,
             .message = "   small/out.xml: No space left on device; the file keeps what it held before.",
             .smallDisk = true,
             .filesAfter = {{"small/out.xml", "old\r\n"}}});
    }
    add({.what = "a device is written in place and its failure reported",
         .files = {{"in.csv", twoReadings}},
         .args = {"-o", "/dev/full", "in.csv"},
         .status = 1,
         .message = "ERROR: Problem encountered writing CSV output file '/dev/full': No space left on device.  The "
                    "output is incomplete: it stops where the error came."});
    add({.what = "a link is written through to the file it names",
         .files = {{"real/target.csv", "old\r\n"}, {"in.csv", twoReadings}},
         .args = {"-q", "-o", "link.csv", "in.csv"},
         .filesAfter = {{"real/target.csv", twoRows}}});
    add({.what = "-o - stages nothing in the temporary folder",
         .files = {{"in.csv", twoReadings}, {"tmp/.keep", ""}},
         .args = {"-q", "-o", "-", "in.csv"},
         .output = twoRows,
         .start = {.environment = {"TMPDIR=tmp"}},
         .filesAfter = {{"tmp/.keep", ""}}});
    add({.what = "-o - into a closed standard output fails",
         .files = {{"in.csv", twoReadings}},
         .args = {"-q", "-o", "-", "in.csv"},
         .status = 1,
         .message = "ERROR: Problem encountered writing standard output: Bad file descriptor.  The output is "
                    "incomplete: it stops where the error came.",
         .start = {.closedStdout = true}});
    add({.what = "-o - into a pipe closed by its reader, SIGPIPE ignored, says what became of the output",
         .files = {{"in.csv", twoReadings}},
         .args = {"-q", "-o", "-", "in.csv"},
         .status = 1,
         .message = "ERROR: Problem encountered writing standard output: Broken pipe.  The output is incomplete: it "
                    "stops where the error came.",
         .start = {.closedPipe = true}});
    // A closed standard error, as some cron and daemon wrappers leave it:
    // the output's temporary file must not take its number.
    add({.what = "a closed standard error puts no log line into the output",
         .files = {{"in.csv", twoReadings}},
         .args = {"-o", "out.csv", "in.csv"},
         .start = {.closedStderr = true},
         .filesAfter = {{"out.csv", twoRows}}});
    add({.what = "a closed standard error puts no log line into split files",
         .files = {{"in.csv", crlf({header, "03/25/2015,14:00:10,1.5", "03/26/2015,14:01:10,2.5"})}},
         .args = {"--split", "1", "-o", "out.csv", "in.csv"},
         .start = {.closedStderr = true},
         .filesAfter = {{"out 150325.csv", crlf({header, "03/25/2015,14:00:00,  1.50"})},
                        {"out 000000.csv", crlf({header, "03/26/2015,14:01:00,  2.50"})}}});
    // A path that names a descriptor, a device, a pipe or a socket is
    // written through it, as -o - is: never opened anew, truncated or
    // renamed over.
    add({.what = "-o /dev/stdout appends to a standard output opened for appending",
         .files = {{"in.csv", twoReadings}, {"log.txt", "earlier line\r\n"}},
         .args = {"-q", "-o", "/dev/stdout", "in.csv"},
         .start = {.appendTo = {{1, "log.txt"}}},
         .filesAfter = {{"log.txt", "earlier line\r\n" + twoRows}}});
    add({.what = "-o /dev/fd/3 appends to the file descriptor 3 was opened on",
         .files = {{"in.csv", twoReadings}, {"kept.csv", "earlier line\r\n"}},
         .args = {"-q", "-o", "/dev/fd/3", "in.csv"},
         .start = {.appendTo = {{3, "kept.csv"}}},
         .filesAfter = {{"kept.csv", "earlier line\r\n" + twoRows}}});
    add({.what = "an output name linked to /proc/self/fd/1 is written through the descriptor and stays a link",
         .files = {{"in.csv", twoReadings}, {"log.txt", "earlier line\r\n"}},
         .args = {"-q", "-o", "out.csv", "in.csv"},
         .start = {.appendTo = {{1, "log.txt"}}},
         .filesAfter = {{"log.txt", "earlier line\r\n" + twoRows}},
         .links = {{"out.csv", "/proc/self/fd/1"}}});
    add({.what = "-o /dev/stdout into a pipe",
         .files = {{"in.csv", twoReadings}},
         .args = {"-q", "-o", "/dev/stdout", "in.csv"},
         .output = twoRows,
         .start = {.stdoutPipe = true}});
    add({.what = "-o /dev/stdout is one stream and cannot be split",
         .files = {{"in.csv", twoReadings}},
         .args = {"-q", "--split", "1", "-o", "/dev/stdout", "in.csv"},
         .status = 1,
         .message = "ERROR: '/dev/stdout' names an open descriptor, which cannot be split into dated files.  No data "
                    "was saved to file.",
         .output = ""});
    add({.what = "-o /dev/fd/7 of a descriptor not open fails",
         .files = {{"in.csv", twoReadings}},
         .args = {"-q", "-o", "/dev/fd/7", "in.csv"},
         .status = 1,
         .message = "   /dev/fd/7: Bad file descriptor"});
    // An output that is one of the inputs would replace the readings with
    // what was made of them: refused, naming both, before anything is read.
    add({.what = "an output that is the input is refused before anything is read",
         .files = {{"raw.csv", twoReadings}},
         .args = {"-o", "raw.csv", "raw.csv"},
         .status = 1,
         .message = "ERROR: The output file 'raw.csv' is the input file 'raw.csv'; nothing was written, so that the "
                    "input keeps its data.",
         .notInLog = "Reading file",
         .filesAfter = {{"raw.csv", twoReadings}}});
    add({.what = "an output named through a link to the input is refused",
         .files = {{"raw.csv", twoReadings}},
         .args = {"-q", "-o", "./same.csv", "other.csv", "raw.csv"},
         .status = 1,
         .message = "ERROR: The output file './same.csv' is the input file 'raw.csv'; nothing was written, so that "
                    "the input keeps its data.",
         .filesAfter = {{"raw.csv", twoReadings}},
         .links = {{"same.csv", "raw.csv"}}});
    add({.what = "an XML output that is an input is refused",
         .files = {{"raw.csv", twoReadings}},
         .args = {"-q", "-o", "-", "--xml-output", "raw.csv", "raw.csv"},
         .status = 1,
         .message = "ERROR: The output file 'raw.csv' is the input file 'raw.csv'; nothing was written, so that the "
                    "input keeps its data.",
         .output = "",
         .filesAfter = {{"raw.csv", twoReadings}}});
    add({.what = "a split file's dated name that is an input's is refused before the first file is written",
         .files = {{"out 150325.csv", crlf({header, "03/25/2015,14:00:10,1.5", "03/26/2015,14:01:10,2.5"})}},
         .args = {"-q", "--split", "1", "-o", "out.csv", "out 150325.csv"},
         .status = 1,
         .message = "ERROR: The output file 'out 150325.csv' is the input file 'out 150325.csv'; nothing was "
                    "written, so that the input keeps its data.",
         .filesAfter = {{"out 150325.csv", crlf({header, "03/25/2015,14:00:10,1.5", "03/26/2015,14:01:10,2.5"})},
                        {"out 000000.csv", ""}}});
    add({.what = "a CSV in a folder named like XML is a CSV",
         .files = {{"site.xmlexports/x.csv", twoReadings}},
         .args = {"-q", "-o", "-", "site.xmlexports/x.csv"},
         .output = twoRows});
    add({.what = "an XML file's elements are counted",
         .args = {"-o", "-", "site.xml"},
         .message = "Read 3 XML elements from 'site.xml'."});

    // Readings lost with exit status 0.
    add({.what = "the evaluation window is a time of day, also on the day the clocks change",
         .files = {{"in.csv",
                    crlf({header, "06/01/2021,01:30:00,1", "06/01/2021,02:30:00,2", "06/01/2021,03:30:00,3"})}},
         .args = {"-q", "--interval", "none", "--bracket", "02:00:00-02:59:59", "-o", "-", "in.csv"},
         .output = crlf({header, "06/01/2021,02:30:00,  2.00"}),
         .start = {.zone = "America/New_York"}});
    add({.what = "a column of numbers keeps its readings through an error word, which is counted",
         .files = {{"in.csv", crlf({"Datum;Zeit;Temp", "01.02.2024;10:00:00;3,5", "01.02.2024;10:01:00;ERR",
                                    "01.02.2024;10:02:00;3,7", "01.02.2024;10:03:00;3,8"})}},
         .args = {"--interval", "none", "--output-date-format", "1", "-o", "-", "in.csv"},
         .message = "1 reading was text, not a number, and is absent (column 3 \"Temp\")",
         .output = crlf({"Date,Time,Temp", "02/01/2024,10:00:00,  3.50", "02/01/2024,10:01:00, -999.00",
                         "02/01/2024,10:02:00,  3.70", "02/01/2024,10:03:00,  3.80"})});
    add({.what = "two files of one name in different folders share their prefixed columns, and are named",
         .files = {{"north/wall.csv", twoReadings}, {"south/wall.csv", twoReadings}},
         .args = {"-q", "--label-prefix", "--all-labels", "-o", "-", "north/wall.csv", "south/wall.csv"},
         .message =
             "south/wall.csv: 'south/wall.csv' gives its channels the same prefix 'wall.' as 'north/wall.csv': their "
             "readings share columns.",
         .output = crlf({"Date,Time,wall.A", "03/25/2015,14:00:00,  1.50", "03/25/2015,14:01:00,  2.50"})});
    add({.what = "text and numbers beyond a double in a plain file are counted",
         .files = {{"in.csv", crlf({header, "03/25/2015,14:00:10,1e400", "03/25/2015,14:01:10,2.5",
                                    "03/25/2015,14:02:10,inf", "03/25/2015,14:03:10,NAN"})}},
         .args = {"-q", "--interval", "none", "-o", "-", "in.csv"},
         .message = "in.csv: 2 readings were text, not numbers, and are absent (column 3 \"A\")",
         .output = crlf({header, "03/25/2015,14:00:10, -999.00", "03/25/2015,14:01:10,  2.50",
                         "03/25/2015,14:02:10, -999.00", "03/25/2015,14:03:10, -999.00"})});
    {
        // Whole numbers wherever the layout is decided, a decimal comma only
        // in between: the readings are absent, and the warning says why.
        std::string lines = "Datum\tZeit\tRegen\r\n";
        for (int i = 0; i < 8000; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "%02d.05.2024\t%02d:%02d\t%s\r\n", 1 + i / 288, i / 12 % 24, i % 12 * 5,
                          i >= 4000 && i < 4003 ? "0,2" : "0");
            lines += line;
        }
        add({.what = "a decimal comma met only past the sample is named",
             .files = {{"rain.txt", lines}},
             .args = {"-q", "--interval", "5m", "-o", "out.csv", "rain.txt"},
             .message = "3 readings were text, not numbers, and are absent (column 3 \"Regen\"); 3 of them read as "
                        "numbers with a decimal comma: name it with --decimal-comma",
             .rowCount = 8000});
    }
    add({.what = "fields beyond the labels become columns named after the file, with a warning",
         .files = {{"in.csv", crlf({"Date,Time,Power", "01/01/2026,00:00:00,1,234.5"})}},
         .args = {"-o", "-", "in.csv"},
         .message = "The label row names 1 of the 2 value fields of a data line; field 4 is named \"in.4\".",
         .output = crlf({"Date,Time,Power,in.4", "01/01/2026,00:00:00,  1.00,234.50"})});
    add({.what = "CR-only line ends",
         .files = {{"in.csv", "Date,Time,A\r03/25/2015,14:00:10,1.5\r03/25/2015,14:01:10,2.5\r"}},
         .args = {"-q", "-o", "-", "in.csv"},
         .output = twoRows});
    add({.what = "CR LF line ends and no final line end",
         .files = {{"in.csv", "Date,Time,A\r\n03/25/2015,14:00:10,1.5\r\n03/25/2015,14:01:10,2.5"}},
         .args = {"-q", "-o", "-", "in.csv"},
         .output = twoRows});
    add({.what = "columns past the cap are refused by name and count",
         .files = {{"wide.csv", wideFile(4100, "03/25/2015")}},
         .args = {"-o", "-", "wide.csv"},
         .status = 1,
         .message = "5 labels past the first 4095 were not taken: a table holds at most 4095 columns.",
         .output = wideOutput(4095, {"03/25/2015"})});
    add({.what = "readings of one interval in separate runs are averaged",
         .files = {{"in.csv",
                    crlf({header, "03/25/2015,08:00:05,3", "03/25/2015,08:00:50,4", "03/25/2015,08:00:20,5"})}},
         .args = {"-q", "-o", "-", "in.csv"},
         .output = crlf({header, "03/25/2015,08:00:00,  4.00", "03/25/2015,08:01:00,  4.00"})});
    {
        std::string repeated = header + "\r\n";
        std::string rowsOut = header + "\r\n";
        const int minutes[] = {60, 75, 90, 105, 120, 135, 150, 165, 120, 135, 150, 165, 180, 195, 210, 225};
        int value = 0;
        for (int m : minutes) {
            char in[64], out[64];
            ++value;
            std::snprintf(in, sizeof in, "%s,%02d:%02d:00,%d\r\n", bigColumns.c_str(), m / 60, m % 60, value);
            std::snprintf(out, sizeof out, "%s,%02d:%02d:00, %5.2f\r\n", bigColumns.c_str(), m / 60, m % 60,
                          static_cast<double>(value));
            repeated += in;
            rowsOut += out;
        }
        add({.what = "the hour repeated when the clocks go back keeps every reading",
             .files = {{"in.csv", repeated}},
             .args = {"--interval", "15m", "-o", "-", "in.csv"},
             .message = "4 readings in the hour repeated when the clocks went back (from 27/10/2024 02:00:00 on) "
                        "were taken as the later of its two instants.",
             .output = rowsOut,
             .start = {.zone = "Europe/Berlin"}});
    }
    add({.what = "readings in the skipped spring hour are reported",
         .files = {{"in.csv",
                    crlf({header, "03/31/2024,01:45:00,1", "03/31/2024,02:15:00,2", "03/31/2024,03:15:00,3"})}},
         .args = {"-q", "--interval", "15m", "-o", "-", "in.csv"},
         .message = "1 reading is dated in the hour skipped when the clocks went forward; each was placed where the "
                    "system's local time puts it (the first, 31/03/2024 02:15:00, at 31/03/2024 03:15:00).",
         .output = crlf({header, "03/31/2024,01:45:00,  1.00", "03/31/2024,03:15:00,  2.50"}),
         .start = {.zone = "Europe/Berlin"}});
    add({.what = "impossible dates are read past and counted",
         .files = {{"in.csv", crlf({header, "02/28/2027,10:00:00,1", "02/29/2027,10:00:00,2", "03/01/2027,10:00:00,3",
                                    "04/31/2027,10:00:00,4", "05/01/2027,10:00:00,5"})}},
         .args = {"-o", "-", "in.csv"},
         .message = "Read past 2 lines, none of their fields taken: 2 with a date or time that names no moment.",
         .output =
             crlf({header, "02/28/2027,10:00:00,  1.00", "03/01/2027,10:00:00,  3.00", "05/01/2027,10:00:00,  5.00"})});
    add({.what = "a line dated before the earliest year is counted",
         .files = {{"in.csv", header + "\r\n" + days({"02/01/2027", "02/02/2027", "02/03/2027"}) +
                                  "01/01/1960,10:00:00,9\r\n" + days({"02/04/2027", "02/05/2027", "02/06/2027"})}},
         .args = {"-o", "out.csv", "in.csv"},
         .message = "Read past 1 lines, none of their fields taken: 1 dated before 1990.",
         .rowCount = 6 * 1440});
    add({.what = "marker words in a line with a timestamp keep its readings",
         .files = {{"in.csv",
                    crlf({"Date,Time,A,Status", "03/25/2015,14:00:10,1.5,READY", "03/25/2015,14:01:10,2.5,data",
                          "Note: a comment", "03/25/2015,14:02:10,3.5,Note"})}},
         .args = {"-o", "-", "in.csv"},
         .message = "Read past 1 lines, none of their fields taken: 1 notes or status lines.",
         .output =
             crlf({header, "03/25/2015,14:00:00,  1.50", "03/25/2015,14:01:00,  2.50", "03/25/2015,14:02:00,  3.50"})});
    add({.what = "daily splits start on a new date, not a new day number",
         .files = {{"in.csv",
                    crlf({header, "11/05/2024,10:00:00,1", "12/05/2024,10:00:00,2", "01/07/2025,10:00:00,3"})}},
         .args = {"-q", "--split", "1", "-o", "out.csv", "in.csv"},
         .filesAfter = {{"out 241105.csv", crlf({header, "11/05/2024,10:00:00,  1.00"})},
                        {"out 241205.csv", crlf({header, "12/05/2024,10:00:00,  2.00"})},
                        {"out 000000.csv", crlf({header, "01/07/2025,10:00:00,  3.00"})}}});
    add({.what = "monthly splits start on a new month; years before 2000 take two digits",
         .files = {{"in.csv", crlf({header, "11/05/1999,10:00:00,1", "11/20/1999,10:00:00,2", "12/05/1999,10:00:00,3",
                                    "01/07/2000,10:00:00,4"})}},
         .args = {"-q", "--split", "month", "-o", "out.csv", "in.csv"},
         .filesAfter = {{"out 991120.csv", crlf({header, "11/05/1999,10:00:00,  1.00", "11/20/1999,10:00:00,  2.00"})},
                        {"out 991205.csv", crlf({header, "12/05/1999,10:00:00,  3.00"})},
                        {"out 000000.csv", crlf({header, "01/07/2000,10:00:00,  4.00"})}}});
    add({.what = "split names a century apart take four-digit years, and the log says so",
         .files = {{"in.csv",
                    crlf({header, "01/01/1990,10:00:00,1", "01/01/2090,10:00:00,2", "01/02/2090,10:00:00,3"})}},
         .args = {"-q", "--split", "1", "-o", "out.csv", "in.csv"},
         .message = "Files of this save dated a century apart would both be named 'out 900101.csv'; every file of "
                    "this save is named with a four-digit year.",
         .filesAfter = {{"out 19900101.csv", crlf({header, "01/01/1990,10:00:00,  1.00"})},
                        {"out 20900101.csv", crlf({header, "01/01/2090,10:00:00,  2.00"})},
                        {"out 000000.csv", crlf({header, "01/02/2090,10:00:00,  3.00"})},
                        {"out 900101.csv", ""}}});
    add({.what = "the output delimiter separates every field, a template's missing label too",
         .files = {{"template.csv", "Date,Time,A1,Z,A2\r\n"}},
         .args = {"-q", "--delimiter", ";", "--output-template", "template.csv", "-o", "-", "logger-a.csv"},
         .output = crlf({"Date;Time;A1;Z;A2", "03/25/2015;14:00:00;  2.50;; 3.50", "03/25/2015;14:01:00;  2.50;; 3.50",
                         "03/26/2015;09:00:00;  4.00;; 5.00"})});
    add({.what = "a file that is refused leaves the date format as it was",
         .files = {{"bad.csv", crlf({header, "xx,yy,1"})}, {"good.csv", crlf({header, "12/05/2024,10:00:00,1"})}},
         .args = {"--date-format", "1", "-o", "-", "bad.csv", "good.csv"},
         .status = 1,
         .message = "Error reading input data file: no column reads as a timestamp in the file; name it with "
                    "--time-columns and --time-pattern. Data was not imported",
         .output = crlf({header, "12/05/2024,10:00:00,  1.00"})});

    // Exit status and messages.
    add({.what = "the label list into a full device",
         .files = {{"in.csv", twoReadings}},
         .args = {"-q", "--labels-only", "in.csv"},
         .status = 1,
         .message = "ERROR: Problem writing the label list to standard output.",
         .start = {.stdoutPath = "/dev/full"}});
    add({.what = "the label list into a closed standard output",
         .files = {{"in.csv", twoReadings}},
         .args = {"-q", "--labels-only", "in.csv"},
         .status = 1,
         .message = "ERROR: Problem writing the label list to standard output.",
         .start = {.closedStdout = true}});
    add({.what = "a label template whose line is 3 MB is reported with the cause, and the label list not called saved",
         .files = {{"labels.csv", std::string(3'000'000, 'L') + "\r\n"}, {"in.csv", twoReadings}},
         .args = {"--labels", "labels.csv", "-o", "out.csv", "in.csv"},
         .status = 1,
         .message = "Error reading label file 'labels.csv': its first line is longer than 1048576 bytes.",
         .notInLog = "The label list has been saved."});
    // A name that holds a line end would otherwise split its log line, so
    // that the name could pass for a line of its own.
    add({.what = "an output name holding a line end is quoted on one line",
         .files = {{"in.csv", twoReadings}},
         .args = {"-o", "out\nERROR: forged.csv", "in.csv"},
         .message = "Saved data to CSV file $'out\\nERROR: forged.csv'.",
         .notInLog = "\nERROR: forged",
         .filesAfter = {{"out\nERROR: forged.csv", twoRows}}});
    add({.what = "a 1 MB label is cut in its log line, which gives its length",
         .files = {{"labels.csv", "Date,Time," + std::string(1'000'000, 'L') + "\r\n"}},
         .args = {"--labels-only", "labels.csv"},
         .message = "Find label '" + std::string(200, 'L') + "...' (1000000 bytes)",
         .notInLog = std::string(201, 'L')});
    add({.what = "an empty conversion mask is a usage error",
         .files = {{"in.csv", twoReadings}},
         .args = {"--convert", "0", "--mask", "", "in.csv"},
         .status = 2,
         .message = "korvane-cli: error: --mask: the mask is empty; give the text the labels to convert contain"});
    {
        // Layout numbers: each has a range that is refused with its name, and
        // a data line past the file's end, or far beyond its first blocks,
        // reads what lies there at once.
        const std::string layout = "kind = detected\nlabel-line = 1\ndelimiter = ;\ntime-columns = 1,2\n"
                                   "time-pattern = DD.MM.YYYY|hh:mm:ss\ncolumn.1 = time \"Date\"\n"
                                   "column.2 = time \"Time\"\ncolumn.3 = channel \"A\"\n";
        std::string longFile = "Date;Time;A\r\n";
        for (int i = 0; i < 20000; ++i) {
            char line[48];
            std::snprintf(line, sizeof line, "25.03.2015;%02d:%02d:%02d;%d\r\n", i / 3600, i / 60 % 60, i % 60, i);
            longFile += line;
        }
        const std::string shortFile = "Date;Time;A\r\n25.03.2015;14:00:10;1,5\r\n";
        add({.what = "a layout's data line past every line an int holds is a usage error",
             .files = {{"in.csv", shortFile}, {"far.layout", layout + "data-line = 2147483647\n"}},
             .args = {"--layout", "far.layout", "-o", "-", "in.csv"},
             .status = 2,
             .message = "korvane-cli: error: --layout: 'far.layout' is not a layout: line 9: data-line is a line "
                        "number from 1 to 100000000"});
        add({.what = "a layout's time column past the table's columns is a usage error",
             .files = {{"in.csv", shortFile},
                       {"wide.layout", "kind = detected\ntime-columns = 1,4096\ntime-pattern = DD.MM.YYYY|hh:mm:ss\n"}},
             .args = {"--layout", "wide.layout", "-o", "-", "in.csv"},
             .status = 2,
             .message = "korvane-cli: error: --layout: 'wide.layout' is not a layout: line 2: time-columns is "
                        "column numbers from 1 to 4095, each once, separated by commas, such as 1,2"});
        add({.what = "--time-columns past the table's columns is a usage error naming the range",
             .files = {{"in.csv", shortFile}},
             .args = {"--time-columns", "1,2147483647", "-o", "-", "in.csv"},
             .status = 2,
             .message = "korvane-cli: error: --time-columns: unknown value '1,2147483647'; expected column numbers "
                        "from 1 to 4095, each once, separated by commas, such as 1,2"});
        add({.what = "a data line past the file's end reads no data, at once",
             .files = {{"in.csv", shortFile}, {"far.layout", layout + "data-line = 100000000\n"}},
             .args = {"--layout", "far.layout", "-o", "-", "in.csv"},
             .message = "The file ends at line 2, before its data line 100000000: no data lines were found.",
             .output = crlf({"Date,Time,A"})});
        add({.what = "a data line past the first blocks of a file reads every line above it past",
             .files = {{"long.csv", longFile}, {"late.layout", layout + "data-line = 15001\n"}},
             .args = {"--layout", "late.layout", "--interval", "none", "-o", "out.csv", "long.csv"},
             .message = "Done with file, read 5001 lines, found 0 blanks",
             .rowCount = 5001});
    }
    add({.what = "-q keeps warnings and errors, each after the name of its file",
         .files = {{"in.csv", crlf({header, "02/28/2027,10:00:00,1", "02/29/2027,10:00:00,2"})}},
         .args = {"-q", "-o", "-", "in.csv", "missing.csv"},
         .status = 1,
         .message = "missing.csv: Error opening input data file: No such file or directory",
         .output = crlf({header, "02/28/2027,10:00:00,  1.00"}),
         .notInLog = "Reading file"});
    struct Refusal {
        std::string what, name, content, message;
    };
    for (const Refusal& refusal :
         {Refusal{"an empty file", "empty.csv", "",
                  "Error reading input data file: the file is empty. Data was not imported"},
          Refusal{"lines without a delimiter", "words.csv", "hello\r\nworld\r\n",
                  "Error reading input data file: no delimiter splits the lines into fields; name it with "
                  "--input-delimiter. Data was not imported"},
          Refusal{"NUL bytes", "nul.csv", bytes("Date,Time,A\r\n03/25/2015,14:00:10,1\0.5\r\n"),
                  "Error reading input data file: the file holds binary data (NUL bytes) in its text; if it is "
                  "text, name its encoding with --encoding. Data was not imported"},
          Refusal{"binary garbage", "garbage.csv", bytes("\x89PNG\r\n\x1a\n\xff\xd8\x01\x02,\x03;\x04"),
                  "There was an error while reading data."}})
        add({.what = refusal.what,
             .files = {{refusal.name, refusal.content}},
             .args = {"-o", "-", refusal.name},
             .status = 1,
             .message = refusal.message,
             .output = "Date,Time,\r\n"});
    add({.what = "a missing file",
         .args = {"-o", "out.csv", "missing.csv"},
         .status = 1,
         .message = "Error opening input data file: No such file or directory"});
    add({.what = "a mistyped input name keeps what the output file held",
         .files = {{"out.csv", twoRows}},
         .args = {"-o", "out.csv", "--xml-output", "out.xml", "misspelt.csv"},
         .status = 1,
         .message = "ERROR: No input file could be read; 'out.csv' was not written and keeps what it held.",
         .filesAfter = {{"out.csv", twoRows}}});
    // An XML output is written from the tree of the XML files read: without
    // one, or from a tree that lacks a file, it is not written at all.
    add({.what = "an XML output without an XML input is not written, and a warning says why",
         .files = {{"in.csv", twoReadings}, {"out.xml", "old\r\n"}},
         .args = {"-o", "out.csv", "--xml-output", "out.xml", "in.csv"},
         .message = "No XML file was read, so there is no XML tree to write; the XML output 'out.xml' was not "
                    "written.",
         .notInLog = "XML output saved",
         .filesAfter = {{"out.xml", "old\r\n"}, {"out.csv", twoRows}}});
    add({.what = "a mistyped XML input is named with the reason, and the XML output keeps what it held",
         .files = {{"out.xml", "old\r\n"}},
         .args = {"--xml-output", "out.xml", "misspelt.xml"},
         .status = 1,
         .message = "Problem reading XML file 'misspelt.xml': No such file or directory.",
         .notInLog = "XML output saved",
         .filesAfter = {{"out.xml", "old\r\n"}}});
    add({.what = "an XML output is not written from a tree that lacks a file",
         .files = {{"out.xml", "old\r\n"}},
         .args = {"--xml-output", "out.xml", "site.xml", "misspelt.xml"},
         .status = 1,
         .message = "ERROR: The XML file 'misspelt.xml' was not read whole, so the XML output 'out.xml' was not "
                    "written and keeps what it held.",
         .filesAfter = {{"out.xml", "old\r\n"}}});
    // CDATA sections and a document type go out as they came in: a "<" or
    // ">" inside them ends nothing, and what a document type names is never
    // read. A read that stopped writes nothing.
    add({.what = "an XML CDATA section and a document type with an internal subset are written back as read",
         .files = {{"in.xml", "<!DOCTYPE r [\n"
                              "  <!ENTITY e \"a>b\">\n"
                              "  <!ENTITY q 'say \"hi\" ]>'>\n"
                              "  <!-- it's > -->\n"
                              "]>\n"
                              "<r>\n"
                              "  <c><![CDATA[<raw>]]></c><d>1</d>\n"
                              "  <e><![CDATA[a]]b]]]]></e>\n"
                              "  <f>&e;</f>\n"
                              "</r>\n"}},
         .args = {"--xml-output", "out.xml", "in.xml"},
         .message = "XML output saved to file 'out.xml'",
         .filesAfter = {{"out.xml", crlf({"<!DOCTYPE r [", "  <!ENTITY e \"a>b\">", "  <!ENTITY q 'say \"hi\" ]>'>",
                                          "  <!-- it's > -->", "]>", "<r>", "  <c><![CDATA[<raw>]]></c>", "  <d>1</d>",
                                          "  <e><![CDATA[a]]b]]]]></e>", "  <f>&e;</f>", "</r>"})}}});
    add({.what = "an XML external entity is never read",
         .files = {{"secret.txt", "SECRET\r\n"},
                   {"in.xml", "<!DOCTYPE r [<!ENTITY x SYSTEM \"secret.txt\">]>\n<r>&x;</r>\n"}},
         .args = {"-q", "--xml-output", "out.xml", "in.xml"},
         .filesAfter = {{"out.xml", crlf({"<!DOCTYPE r [<!ENTITY x SYSTEM \"secret.txt\">]>", "<r>&x;</r>"})}}});
    {
        std::string deep;
        for (int i = 0; i < 1'000'000; ++i)
            deep += "<a>\n";
        for (int i = 0; i < 1'000'000; ++i)
            deep += "</a>\n";
        add({.what = "an XML file nested a million deep stops, and the XML output keeps what it held",
             .files = {{"out.xml", "old\r\n"}, {"deep.xml", deep}},
             .args = {"--xml-output", "out.xml", "deep.xml"},
             .status = 1,
             .message = "Problem reading XML file 'deep.xml': the elements are nested more than 1000 deep (line 1002).",
             .notInLog = "XML output saved",
             .filesAfter = {{"out.xml", "old\r\n"}}});
    }
    add({.what = "an XML CDATA section without its end stops the read, and the XML output keeps what it held",
         .files = {{"out.xml", "old\r\n"}, {"cut.xml", "<r>\n  <c><![CDATA[<raw>\n</c>\n</r>\n"}},
         .args = {"--xml-output", "out.xml", "cut.xml"},
         .status = 1,
         .message = "Problem reading XML file 'cut.xml': a CDATA section has no end (\"]]>\") (line 2).",
         .notInLog = "XML output saved",
         .filesAfter = {{"out.xml", "old\r\n"}}});
    // Every well-formed document comes back well-formed, holding what it
    // held: closing tags after a line end or a blank, mixed content, a
    // processing instruction's text, comments as they were.
    add({.what = "XML closing tags after a line end or a blank close their elements",
         .files = {{"in.xml", "<r>\n<a>\n</a>\n<b> </b>\n</r>\n"}},
         .args = {"-q", "--xml-output", "out.xml", "in.xml"},
         .filesAfter = {{"out.xml", crlf({"<r>", "  <a>", "</a>", "  <b> </b>", "</r>"})}}});
    add({.what = "XML mixed content keeps its text, CDATA sections and elements in their order",
         .files = {{"in.xml", "<r>\n  <p>Hello <b>big</b> world</p>\n  <c><![CDATA[x]]><d/></c>\n  <e/>\n</r>\n"}},
         .args = {"--xml-output", "out.xml", "in.xml"},
         .message = "Read 6 XML elements from 'in.xml'.",
         .filesAfter = {{"out.xml", crlf({"<r>", "  <p>Hello <b>big</b> world</p>", "  <c><![CDATA[x]]><d /></c>",
                                          "  <e />", "</r>"})}}});
    add({.what = "an XML processing instruction keeps its text, and what follows it",
         .files = {{"in.xml", "<?pi some text?>\n<a/>\n<?xml-stylesheet href='a.xsl'?>\n"}},
         .args = {"-q", "--xml-output", "out.xml", "in.xml"},
         .filesAfter = {{"out.xml", crlf({"<?pi some text?>", "<a />", "<?xml-stylesheet href='a.xsl'?>"})}}});
    add({.what = "XML comments come back as they were read, inside elements and over lines too",
         .files = {{"in.xml", "<!--x-->\n<!-- note -->\n<r>\n  <!-- it's\n  two -->\n  <a>t<!-- it's --></a>\n</r>\n"}},
         .args = {"-q", "--xml-output", "out.xml", "in.xml"},
         .filesAfter = {{"out.xml", crlf({"<!--x-->", "<!-- note -->", "<r>", "<!-- it's", "  two -->",
                                          "  <a>t<!-- it's --></a>", "</r>"})}}});
    {
        // Thousands of characters before the first ">": the comment and the
        // document type over lines, the start tag on one.
        std::vector<std::string> lines{"<!--"};
        for (int i = 0; i < 100; ++i)
            lines.push_back("  line " + std::to_string(i) + " of a long comment");
        lines.push_back("-->");
        lines.push_back("<!DOCTYPE r [");
        for (int i = 0; i < 100; ++i)
            lines.push_back("  <!ENTITY e" + std::to_string(i) + " \"value > " + std::to_string(i) + "\">");
        lines.push_back("]>");
        std::string in;
        for (const std::string& line : lines)
            in += line + "\n";
        in += "<r" + std::string(3000, ' ') + "k=\"v\">\n</r>\n";
        lines.push_back("<r k=\"v\" >");
        lines.push_back("</r>");
        add({.what = "long XML markup outside any element reads whole",
             .files = {{"in.xml", in}},
             .args = {"--xml-output", "out.xml", "in.xml"},
             .message = "Read 3 XML elements from 'in.xml'.",
             .notInLog = "Problem",
             .filesAfter = {{"out.xml", crlf(lines)}}});
    }
    add({.what = "an XML document type without its end stops the read, and the XML output keeps what it held",
         .files = {{"out.xml", "old\r\n"}, {"in.xml", "<!DOCTYPE r [\n<!ENTITY a \"b\">\n<r/>\n"}},
         .args = {"--xml-output", "out.xml", "in.xml"},
         .status = 1,
         .message = "Problem reading XML file 'in.xml': a document type declaration has no end (\">\") (line 1).",
         .notInLog = "No XML file was read",
         .filesAfter = {{"out.xml", "old\r\n"}}});
    add({.what = "an XML start tag without its end stops the read, and the XML output keeps what it held",
         .files = {{"out.xml", "old\r\n"}, {"in.xml", "<r>\n  <a x=\"1>\n</r>\n"}},
         .args = {"--xml-output", "out.xml", "in.xml"},
         .status = 1,
         .message = "Problem reading XML file 'in.xml': a start tag has no end (\">\") (line 2).",
         .filesAfter = {{"out.xml", "old\r\n"}}});
    add({.what = "what an XML read passes over or mends is named in a warning",
         .files = {{"in.xml", "junk\n<r>\n<a>x</b>\n</r>\n"}},
         .args = {"-q", "--xml-output", "out.xml", "in.xml"},
         .message = "in.xml: XML file 'in.xml': the closing tag </b> closes the element <a> begun on line 3 (line 3).",
         .filesAfter = {{"out.xml", crlf({"<r>", "  <a>x</a>", "</r>"})}}});
    add({.what = "a folder given as a file",
         .files = {{"folder.csv/.keep", ""}},
         .args = {"folder.csv"},
         .status = 1,
         .message = "Error opening input data file: Is a directory"});
    for (std::string delimiter : {"", "\n", "\r", "\"", "7", ".", "-", ";;"})
        add({.what = "the output delimiter '" + delimiter + "'",
             .args = {"--delimiter", delimiter, "logger-a.csv"},
             .status = 2,
             .message = "korvane-cli: error: --delimiter: unknown value '" + delimiter +
                        "'; expected one character other than a digit, '.', '-', '\"' or a line end; or tab"});
    // A delimiter the timestamps are written with would split them: the
    // lines could not be read back.
    for (const auto& [delimiter, format, item] : {std::tuple{":", "1", "MM/DD/YYYY"},
                                                  {"/", "0", "DD/MM/YYYY"},
                                                  {":", "YYYYMMDD-hh:mm:ss", "YYYYMMDD-hh:mm:ss"}})
        add({.what = std::string("the output delimiter '") + delimiter + "' that " + item + " writes",
             .args = {"--delimiter", delimiter, "--output-date-format", format, "-o", "out.csv", "logger-a.csv"},
             .status = 2,
             .message = std::string("korvane-cli: error: --delimiter: the delimiter '") + delimiter +
                        "' is written inside every timestamp of the date format " + item +
                        ", so the lines could not be read back; choose another delimiter or date format",
             .filesAfter = {{"out.csv", ""}}});
    add({.what = "the output delimiter '/' with a date format that writes none",
         .files = {{"in.csv", twoReadings}},
         .args = {"-q", "--delimiter", "/", "--output-date-format", "YYYYMMDD-hh:mm:ss", "-o", "-", "in.csv"},
         .output = crlf({"Date Time/A", "20150325-14:00:00/  1.50", "20150325-14:01:00/  2.50"})});
    add({.what = "a reversed window keeps nothing and says so",
         .files = {{"in.csv", twoReadings}},
         .args = {"--bracket", "18:00:00-07:00:00", "-o", "-", "in.csv"},
         .message = "The evaluation window 18:00:00-07:00:00 closes before it opens: it is empty, and no reading "
                    "is kept.",
         .output = crlf({header})});

    // Load, in small: the same paths the benchmarks time.
    add({.what = "interleaving files without an interval",
         .files = {{"a.csv", crlf({"Date,Time,A", "03/25/2015,14:00:00,1", "03/25/2015,14:00:02,3"})},
                   {"b.csv", crlf({"Date,Time,B", "03/25/2015,14:00:01,2", "03/25/2015,14:00:03,4"})}},
         .args = {"-q", "--interval", "none", "--all-labels", "-o", "-", "a.csv", "b.csv"},
         .output = crlf({"Date,Time,A,B", "03/25/2015,14:00:00,  1.00,-999.00", "03/25/2015,14:00:01, -999.00, 2.00",
                         "03/25/2015,14:00:02,  3.00,-999.00", "03/25/2015,14:00:03, -999.00, 4.00"})});
    add({.what = "a second file of many labels binds to the first one's columns",
         .files = {{"wide1.csv", wideFile(20000, "03/25/2015")}, {"wide2.csv", wideFile(20000, "03/26/2015")}},
         .args = {"-q", "-o", "-", "wide1.csv", "wide2.csv"},
         .status = 1,
         .message = "15905 labels past the first 4095 were not taken: a table holds at most 4095 columns.",
         .output = wideOutput(4095, {"03/25/2015", "03/26/2015"})});
    {
        // A line longer than a data line may be (70 MB of it) keeps the rows
        // on both sides of it wherever it stands, and is named; a stream,
        // which might never end, is read up to it.
        const std::string longLine = std::string(70'000'000, 'x') + "\r\n";
        const std::string after = minuteLines("03/27/2015", 10);
        const std::string at1002 = header + "\r\n" + minuteLines("03/25/2015", 1000) + longLine + after;
        const std::string named = "Line 1002 is longer than 67108864 bytes (70000000 bytes) and was read past; the "
                                  "lines after it were read.";
        add({.what = "a 70 MB line at line 1002 is named, and the rows before and after it are kept",
             .files = {{"in.csv", at1002}},
             .args = {"--interval", "none", "-o", "out.csv", "in.csv"},
             .message = named,
             .rowCount = 1010});
        std::string seconds;
        for (int i = 0; i < 200'000; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "03/%02d/2015,%02d:%02d:%02d,%d\r\n", 20 + i / 86400, i / 3600 % 24,
                          i / 60 % 60, i % 60, i % 1000);
            seconds += line;
        }
        add({.what = "a 70 MB line at line 200002 is named, and the rows before and after it are kept",
             .files = {{"in.csv", header + "\r\n" + seconds + longLine + after}},
             .args = {"--interval", "none", "-o", "out.csv", "in.csv"},
             .message = "Line 200002 is longer than 67108864 bytes (70000000 bytes) and was read past; the lines "
                        "after it were read.",
             .rowCount = 200'010});
        add({.what = "a 70 MB line in the lines the layout is found from keeps the row before it",
             .files = {{"in.csv", header + "\r\n" + minuteLines("03/25/2015", 1) + longLine + after}},
             .args = {"--interval", "none", "-o", "out.csv", "in.csv"},
             .message = "Line 3 is longer than 67108864 bytes (70000000 bytes) and was read past; the lines after "
                        "it were read.",
             .rowCount = 11});
        add({.what = "a 70 MB line right after the labels is named when no layout is found before it",
             .files = {{"in.csv", header + "\r\n" + longLine + after}},
             .args = {"--interval", "none", "-o", "out.csv", "in.csv"},
             .status = 1,
             .message = "Error reading input data file: no column reads as a timestamp in the first 64 KiB (only "
                        "line 1 was looked at: line 2 runs past the first 4194304 bytes); name it with "
                        "--time-columns and --time-pattern. Data was not imported"});
        add({.what = "a 70 MB line at line 1002 of a pipe ends its read, naming the line, and keeps the rows before it",
             .args = {"--interval", "none", "-o", "out.csv", "-"},
             .status = 1,
             .message = "ERROR reading input data file- line 1002 is longer than 67108864 bytes; the lines before "
                        "it were read, and the rest of the input, from line 1002 on, was not read.",
             .rowCount = 1000,
             .start = {.input = at1002}});
    }
    {
        Row many{.what = "a hundred files in one run", .args = {"-q", "-o", "out.csv"}};
        std::string expected = header + "\r\n";
        for (int day = 1; day <= 100; ++day) {
            char name[32], date[16], out[64];
            std::snprintf(name, sizeof name, "day%03d.csv", day);
            std::snprintf(date, sizeof date, "%02d/%02d/2015", (day - 1) / 28 + 1, (day - 1) % 28 + 1);
            std::snprintf(out, sizeof out, "%s,00:00:00, %5.2f\r\n", date, static_cast<double>(day));
            many.files.emplace_back(name, header + "\r\n" + date + ",00:00:00," + std::to_string(day) + "\r\n");
            many.args.push_back(name);
            expected += out;
        }
        many.filesAfter = {{"out.csv", expected}};
        add(std::move(many));
    }
    return rows;
}

// Whether the file system of `dir` makes files without a name.
bool makesUnnamedFiles(const fs::path& dir)
{
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

TEST_F(CliTest, HostileInputsEndWithTheirStatusMessageAndRows)
{
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr) << "the user nobody";
    const CliUser nobodyUser{nobody->pw_uid, nobody->pw_gid};
    std::vector<std::string> skipped;
    for (Row& row : hostileRows()) {
        SCOPED_TRACE(row.what);
        const fs::path rowDir = dir() / "row";
        fs::remove_all(rowDir);
        fs::create_directories(rowDir);
        for (const auto& entry : fs::directory_iterator(dir()))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                fs::copy(entry.path(), rowDir / entry.path().filename());
        if ((row.needs == Needs::root && ::geteuid() != 0) ||
            (row.needs == Needs::unnamedFiles && !makesUnnamedFiles(rowDir))) {
            skipped.push_back(row.what + " (" + needed(row.needs) + ")");
            continue;
        }
        std::optional<SmallDisk> disk;
        if (row.smallDisk) {
            disk.emplace(rowDir / "small");
            if (!disk->mounted()) {
                skipped.push_back(row.what + " (mounting a small tmpfs needs root)");
                continue;
            }
        }
        for (const auto& [name, content] : row.files) {
            fs::create_directories((rowDir / name).parent_path());
            std::ofstream(rowDir / name, std::ios::binary) << content;
        }
        if (row.what.starts_with("a link")) {
            fs::create_symlink("real/target.csv", rowDir / "link.csv");
            fs::permissions(rowDir / "real/target.csv",
                            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
        for (const auto& [name, target] : row.links)
            fs::create_symlink(target, rowDir / name);
        std::optional<FifoWriter> fifo;
        if (row.what.starts_with("a FIFO"))
            fifo.emplace(rowDir / "fifo.csv", twoReadings);
        for (const Owned& file : row.owned) {
            const uid_t owner = file.byNobody ? nobodyUser.uid : 0;
            const gid_t group = file.byNobody ? nobodyUser.gid : 0;
            ASSERT_EQ(::chown((rowDir / file.name).c_str(), owner, group), 0) << file.name;
            fs::permissions(rowDir / file.name, file.mode);
        }
        CliStart start = row.start;
        if (row.asNobody) {
            fs::permissions(rowDir, fs::perms::all);
            start.user = nobodyUser;
        }
        const std::set<std::string> namesBefore = everyName(rowDir);

        const CliRun r = runCli(row.args, rowDir, start);
        EXPECT_FALSE(r.timedOut);
        if (row.endedBy != 0) {
            EXPECT_EQ(r.signal, row.endedBy) << "exit status " << r.status;
        } else {
            EXPECT_EQ(r.status, row.status) << r.err;
        }
        if (!row.message.empty()) {
            EXPECT_NE(r.err.find(row.message + "\n"), std::string::npos) << r.err;
        }
        if (!row.notInLog.empty()) {
            EXPECT_EQ(r.err.find(row.notInLog), std::string::npos) << r.err;
        }
        if (row.output) {
            EXPECT_EQ(r.out, *row.output);
        }
        for (const auto& [name, content] : row.filesAfter)
            EXPECT_EQ(readFile(rowDir / name), content) << name;
        if (row.rowCount) {
            const std::string out = readFile(rowDir / "out.csv");
            EXPECT_EQ(static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')), *row.rowCount + 1);
        }
        for (const auto& [name, target] : row.links)
            EXPECT_TRUE(fs::is_symlink(rowDir / name)) << name << " stays a link";
        if (row.what.starts_with("a link")) {
            EXPECT_TRUE(fs::is_symlink(rowDir / "link.csv"));
            EXPECT_EQ(fs::status(rowDir / "real/target.csv").permissions(),
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
                << "the target's permissions are kept";
        }
        if (row.smallDisk) {
            EXPECT_EQ(std::distance(fs::directory_iterator(rowDir / "small"), fs::directory_iterator{}), 1)
                << "the temporary file is removed";
        }
        if (row.leavesNothingElse) {
            std::set<std::string> expected = namesBefore;
            for (const auto& [name, content] : row.filesAfter)
                if (!content.empty())
                    expected.insert(name);
            EXPECT_EQ(everyName(rowDir), expected);
        }
        for (const Owned& file : row.owned) {
            struct stat info {};
            ASSERT_EQ(::stat((rowDir / file.name).c_str(), &info), 0) << file.name;
            EXPECT_EQ(info.st_uid, file.byNobody ? nobodyUser.uid : 0) << file.name << " keeps its owner";
            EXPECT_EQ(info.st_gid, file.byNobody ? nobodyUser.gid : 0) << file.name << " keeps its group";
            EXPECT_EQ(fs::perms(info.st_mode & 07777), file.mode) << file.name << " keeps its mode";
        }
        disk.reset();
        fs::remove_all(rowDir);
    }
    if (!skipped.empty()) {
        std::string rows;
        for (const std::string& what : skipped)
            rows += (rows.empty() ? "" : "; ") + what;
        GTEST_SKIP() << "not run: " << rows;
    }
}

}  // namespace
}  // namespace korvane::test
