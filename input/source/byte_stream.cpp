/*
 * Two streams layered over another: one hands out bytes already held before reading on, the other
 * decodes what it reads into a buffer and serves from that.
 */
#include "input/source/byte_stream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace korvane {

std::size_t PrefixedStream::read(char* out, std::size_t n)
{
    if (prefix_.empty())
        return rest_.read(out, n);
    const std::size_t taken = std::min(n, prefix_.size());
    std::memcpy(out, prefix_.data(), taken);
    prefix_.remove_prefix(taken);
    return taken;
}

std::size_t DecodingStream::read(char* out, std::size_t n)
{
    // Reads on when a piece decodes to nothing, because returning 0 would tell the caller that the
    // stream has ended.
    while (given_ == decoded_.size() && !ended_) {
        decoded_.clear();
        given_ = 0;
        std::vector<char> raw(std::max<std::size_t>(n, 4096));
        const std::size_t got = raw_.read(raw.data(), raw.size());
        if (got == 0) {
            decoder_.finish(decoded_);
            ended_ = true;
        } else {
            decoder_.decode(std::string_view(raw.data(), got), decoded_);
        }
    }
    const std::size_t taken = std::min(n, decoded_.size() - given_);
    std::memcpy(out, decoded_.data() + given_, taken);
    given_ += taken;
    return taken;
}

}  // namespace korvane
