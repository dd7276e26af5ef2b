#pragma once

#include <optional>
#include <string>

#include "output/temporary_files.h"

namespace korvane {

// A new file written in a folder and given a name there only once it is
// complete. Where the file system allows it (O_TMPFILE) the file has no name
// at all while it is written, so that a program ended in any way, even by
// SIGKILL, leaves nothing behind; where it does not (FAT, NFS) the file
// stands under a fresh hidden name, created with O_EXCL and noted so that a
// signal removes it. The descriptor belongs to the caller, who closes it.
class StagedFile {
public:
    enum class Kind {
        unnamedWherePossible,
        named,  // under a hidden name from the start, as where O_TMPFILE is refused
    };

    StagedFile() = default;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile() { discard(); }

    // Creates the file in `folder` ("" for the working folder), open for
    // writing only, readable and writable by its owner alone. -1, with errno
    // set, when no file can be made there.
    int create(const std::string& folder, Kind kind = Kind::unnamedWherePossible);
    bool active() const noexcept { return active_; }

    // Gives the file open on `fd` a fresh hidden name in its folder, unless
    // it has one. False, with errno set, when it cannot.
    bool name(int fd);
    // Renames the named file to `place` (on the same file system), replacing
    // what stands there. False, with errno set, when it cannot; the file is
    // then still the caller's to discard.
    bool moveTo(const std::string& place);
    // Removes the file's name, if it has one, and forgets the file.
    void discard() noexcept;

private:
    std::string folder_;
    std::string path_;  // the file's hidden name, once it has one
    std::optional<TemporaryFileNote> note_;
    bool active_ = false;
};

}  // namespace korvane
