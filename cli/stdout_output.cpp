/*
 * Sends a table as CSV to an open stream by way of a temporary file, because writeCsv takes a
 * path. The file is written in full and only then copied in blocks, so a failed writeCsv puts
 * nothing on the stream. Log lines pass through a wrapper that swaps the temporary path for
 * stdoutPath, and the file is removed when the function returns.
 */
#include "cli/stdout_output.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "cli/cli_job.h"
#include "output/csv_writer.h"

namespace korvane {
namespace {

// A temporary file that is removed when it goes out of scope.
class TemporaryFile {
public:
    TemporaryFile()
    {
        std::error_code ec;
        auto dir = std::filesystem::temp_directory_path(ec);
        std::string pattern = (ec ? std::filesystem::path("/tmp") : dir) / "korvane-cli-XXXXXX";
        // mkstemp creates the file and puts the chosen name into pattern in place of the X
        // characters. On failure path_ stays empty, which writeCsvToStream tests for.
        int fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
            path_ = pattern;
        }
    }
    ~TemporaryFile()
    {
        if (!path_.empty())
            std::remove(path_.c_str());
    }
    // A copy would share the path, and the first destructor to run would remove the file under the
    // other object.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Passes every line on with the temporary path replaced by the name the user gave.
class RenamingLog : public MessageLog {
public:
    RenamingLog(MessageLog& inner, std::string_view from, std::string_view to) : inner_(inner), from_(from), to_(to) {}
    void append(std::string_view line) override { inner_.append(rename(line)); }
    void appendAndSelect(std::string_view line) override { inner_.appendAndSelect(rename(line)); }
    void selectLast() override { inner_.selectLast(); }

private:
    std::string rename(std::string_view line) const
    {
        std::string text(line);
        // The search goes on after the inserted text, so a to_ that contains from_ cannot make it
        // loop forever.
        for (auto at = text.find(from_); at != std::string::npos; at = text.find(from_, at + to_.size()))
            text.replace(at, from_.size(), to_);
        return text;
    }

    MessageLog& inner_;
    std::string from_;
    std::string to_;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool copyFile(const std::string& path, std::FILE* out)
{
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
    if (!in)
        return false;
    std::array<char, 1 << 16> block;
    while (std::size_t n = std::fread(block.data(), 1, block.size(), in.get())) {
        if (std::fwrite(block.data(), 1, n, out) != n)
            return false;
    }
    // fread returns 0 both at the end and on an error, so ferror tells them apart; the flush
    // brings out write errors that buffering had held back.
    return !std::ferror(in.get()) && std::fflush(out) == 0;
}

}  // namespace

bool writeCsvToStream(const TimeSeriesTable& table, const SettingsProvider& settings, MessageLog& log, std::FILE* out)
{
    TemporaryFile file;
    if (file.path().empty()) {
        log.appendAndSelect("ERROR: Problem encountered opening CSV output file.  No data was saved to file.");
        return false;
    }
    RenamingLog renaming(log, file.path(), stdoutPath);
    if (!writeCsv(table, file.path(), settings, renaming))
        return false;
    if (!copyFile(file.path(), out)) {
        log.appendAndSelect("ERROR: Problem writing CSV data to standard output.");
        return false;
    }
    return true;
}

}  // namespace korvane
