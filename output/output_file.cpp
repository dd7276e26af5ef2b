#include "output/output_file.h"

#include <algorithm>
#include <cstring>

namespace korvane {

bool OutputFile::open(const std::string& path)
{
    close();
    failed_ = false;
    used_ = 0;
    // A NUL would cut the name short and send the data to another file.
    if (path.empty() || path.find('\0') != std::string::npos)
        return false;
    ownsFile_ = path != standardOutput;
    file_ = ownsFile_ ? std::fopen(path.c_str(), "wb") : stdout;
    if (file_ == nullptr)
        return false;
    // Our buffer already gathers the writes; a second one would only copy.
    if (ownsFile_)
        std::setvbuf(file_, nullptr, _IONBF, 0);
    if (buffer_.size() < bufferSize)
        buffer_.resize(bufferSize);
    return true;
}

void OutputFile::flush()
{
    if (used_ != 0 && !failed_ && std::fwrite(buffer_.data(), 1, used_, file_) != used_)
        failed_ = true;
    used_ = 0;
}

char* OutputFile::space(std::size_t n)
{
    if (buffer_.size() - used_ < n) {
        flush();
        if (buffer_.size() < n)
            buffer_.resize(n);
    }
    return buffer_.data() + used_;
}

void OutputFile::write(std::string_view text)
{
    std::memcpy(space(text.size()), text.data(), text.size());
    commit(text.size());
}

bool OutputFile::close()
{
    if (file_ == nullptr)
        return !failed_;
    flush();
    if ((ownsFile_ ? std::fclose(file_) : std::fflush(file_)) != 0)
        failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace korvane
