#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// A file written through a large buffer of our own. Every failed write is
// remembered, so that a save can tell a full disk from success.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { close(); }

    // The path that stands for standard output, written straight through.
    static constexpr std::string_view standardOutput = "-";

    // Opens `path` for writing, replacing an existing file.
    bool open(const std::string& path);
    bool isOpen() const noexcept { return file_ != nullptr; }

    // Room for `n` characters at the end of the buffer (flushing first when
    // needed); commit() then takes the characters actually written.
    char* space(std::size_t n);
    void commit(std::size_t n) noexcept { used_ += n; }
    void write(std::string_view text);

    // True when some write since open failed.
    bool failed() const noexcept { return failed_; }

    // Writes what is buffered and closes; false when any write failed.
    bool close();

private:
    void flush();

    static constexpr std::size_t bufferSize = std::size_t{1} << 20;

    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;  // standard output stays open
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

}  // namespace korvane
