#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvane::test {

// The parts of a small zone file, written by tzifBytes as the zone compiler
// lays them out, so that tests can make good and damaged files at will.
struct TzifSpec {
    struct Offset {
        std::int32_t utcOffset;
        bool daylightSaving;
    };
    char version = '2';  // '\0' for a version 1 file: 32-bit times, no rule
    std::vector<std::int64_t> changes;
    std::vector<std::uint8_t> offsetIndexes;  // one per change
    std::vector<Offset> offsets{{3600, false}, {7200, true}};
    std::string rule = "CET-1CEST,M3.5.0,M10.5.0/3";
    std::uint32_t leapSeconds = 0;
};

namespace tzif_detail {

inline void put32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

inline void put64(std::string& out, std::uint64_t value)
{
    for (int shift = 56; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

inline void header(std::string& out, char version, std::uint32_t leaps, std::uint32_t changes, std::uint32_t offsets,
                   std::uint32_t abbreviationBytes)
{
    out += "TZif";
    out += version;
    out += std::string(15, '\0');
    put32(out, offsets);  // UT indicators
    put32(out, offsets);  // standard-time indicators
    put32(out, leaps);
    put32(out, changes);
    put32(out, offsets);
    put32(out, abbreviationBytes);
}

// One data block with times of `timeSize` bytes.
inline void block(std::string& out, const TzifSpec& spec, int timeSize)
{
    for (const std::int64_t change : spec.changes) {
        if (timeSize == 8)
            put64(out, static_cast<std::uint64_t>(change));
        else
            put32(out, static_cast<std::uint32_t>(change));
    }
    for (const std::uint8_t index : spec.offsetIndexes)
        out += static_cast<char>(index);
    for (const auto& offset : spec.offsets) {
        put32(out, static_cast<std::uint32_t>(offset.utcOffset));
        out += static_cast<char>(offset.daylightSaving ? 1 : 0);
        out += '\0';  // every offset shares the abbreviation "ZZZ"
    }
    out += std::string("ZZZ\0", 4);
    for (std::uint32_t i = 0; i < spec.leapSeconds; ++i) {
        if (timeSize == 8)
            put64(out, 78796800 + i);
        else
            put32(out, 78796800 + i);
        put32(out, i + 1);
    }
    out += std::string(2 * spec.offsets.size(), '\0');
}

}  // namespace tzif_detail

inline std::string tzifBytes(const TzifSpec& spec)
{
    using namespace tzif_detail;
    const auto changes = static_cast<std::uint32_t>(spec.changes.size());
    const auto offsets = static_cast<std::uint32_t>(spec.offsets.size());
    std::string out;
    header(out, spec.version, spec.leapSeconds, changes, offsets, 4);
    block(out, spec, 4);
    if (spec.version == '\0')
        return out;
    header(out, spec.version, spec.leapSeconds, changes, offsets, 4);
    block(out, spec, 8);
    out += '\n' + spec.rule + '\n';
    return out;
}

}  // namespace korvane::test
