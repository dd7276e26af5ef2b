#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "output/staged_file.h"

namespace korvane {

// A file written through a large buffer of our own, so that a save can
// never leave a half-written file in place of a good one. A regular file (or
// one that does not exist yet) is written to a new file in the same folder —
// the folder of the file a link points to — with no name while it is written
// where the file system allows it (StagedFile), which takes the target's
// name only once it is complete and closed without error. It replaces the
// target only where the user may write the target itself, and then takes
// the target's permissions, owner and group. On any failure the target keeps
// its old content and nothing is left beside it. Standard output ("-") and a
// path naming an open descriptor ("/dev/stdout", "/dev/fd/3") are written
// through that descriptor; special files (devices, FIFOs, sockets) are
// written in place, never truncated. Every failed write is remembered.
class OutputFile {
public:
    // The path that stands for standard output, written straight through.
    static constexpr std::string_view standardOutput = "-";

    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // A file still open is abandoned: what was written of it is dropped.
    ~OutputFile() { abandon(); }

    // Opens the file that will become `target`. False, with the system's
    // reason in errorText(), when it cannot.
    bool open(const std::string& target);
    // Opens a new file in the folder of `name`, to be named by closeAs()
    // (a split save names each file only when it is done). Whatever stands
    // at `name` itself, a link above all, is neither followed nor written.
    bool openBeside(const std::string& name);

    // Room for `n` characters at the end of the buffer (flushing first when
    // needed); commit() then takes the characters actually written.
    char* space(std::size_t n);
    void commit(std::size_t n) noexcept { used_ += n; }
    void write(std::string_view text);

    // True when some write since open failed.
    bool failed() const noexcept { return failed_; }

    // Writes what is buffered, closes, and puts the file in the target's
    // place. False when anything failed; the target is then as it was.
    bool close();
    // What closeAs() does with a symbolic link at the name it is given.
    enum class AtLink {
        writeThrough,  // the file the link names is replaced, and the link stays
        replace,       // the link itself is replaced, and what it names is left alone
    };
    // The same, putting the file in the place of `target` instead of the one
    // it was opened for (a split save names a file only when it is done).
    bool closeAs(const std::string& target, AtLink atLink = AtLink::writeThrough);
    // Closes and drops what was written; the target is as it was.
    void abandon();

    const std::string& errorText() const noexcept { return error_; }
    // Whether the file last opened is written where it stands (standard
    // output, a descriptor, a device, a FIFO), with no old content to keep.
    bool writesInPlace() const noexcept { return inPlace_; }

private:
    void reset();
    bool openStaged(const std::string& folder, const std::string* place);
    void flush();
    bool finish(const std::string* target, AtLink atLink);

    static constexpr std::size_t bufferSize = std::size_t{1} << 20;

    std::FILE* file_ = nullptr;
    std::string target_;
    StagedFile staged_;      // not active when written in place
    bool ownsFile_ = false;  // standard output stays open
    bool inPlace_ = false;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
    std::string error_;
};

}  // namespace korvane
