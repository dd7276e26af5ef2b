#include "datetime/zone_rules.h"

#include <algorithm>
#include <array>

namespace korvane {

namespace {

constexpr std::string_view notAZoneFile = "not a zone file";
constexpr std::string_view damagedZoneFile = "a damaged zone file";
constexpr std::string_view countsLeapSeconds = "a zone that counts leap seconds, which time values here leave out";

// Offsets further from UTC than this are taken for damage (real ones stay
// within a day and two hours of it).
constexpr std::int32_t largestOffset = 26 * 3600;
// Far enough that a probe lands on the far side of any change of offset that
// can touch a given wall-clock time.
constexpr std::int64_t probeReach = 90000;

constexpr std::size_t headerSize = 44;

// Big-endian reads from a span of bytes whose size the caller has checked.
std::uint32_t unsigned32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::int64_t signed64(std::string_view bytes, std::size_t at)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<std::int64_t>(value);
}

std::int64_t signed32(std::string_view bytes, std::size_t at)
{
    return static_cast<std::int32_t>(unsigned32(bytes, at));
}

// The six counts of a header, in file order.
struct Counts {
    std::uint64_t utIndicators = 0;
    std::uint64_t standardIndicators = 0;
    std::uint64_t leapSeconds = 0;
    std::uint64_t changes = 0;
    std::uint64_t offsets = 0;
    std::uint64_t abbreviationBytes = 0;

    // Bytes of the data block that follows the header, for times of
    // `timeSize` bytes (4 in the first block, 8 in the second).
    std::uint64_t blockSize(std::uint64_t timeSize) const
    {
        return changes * (timeSize + 1) + offsets * 6 + abbreviationBytes + leapSeconds * (timeSize + 4) +
               standardIndicators + utIndicators;
    }
};

struct Header {
    char version = 0;
    Counts counts;
};

std::optional<Header> readHeader(std::string_view bytes, std::size_t at)
{
    if (bytes.size() < at + headerSize || bytes.substr(at, 4) != "TZif")
        return std::nullopt;
    Header header;
    header.version = bytes[at + 4];
    const std::size_t countsAt = at + 20;
    header.counts =
        Counts{unsigned32(bytes, countsAt),      unsigned32(bytes, countsAt + 4),  unsigned32(bytes, countsAt + 8),
               unsigned32(bytes, countsAt + 12), unsigned32(bytes, countsAt + 16), unsigned32(bytes, countsAt + 20)};
    return header;
}

bool knownVersion(char version)
{
    return version == '\0' || version == '2' || version == '3' || version == '4';
}

}  // namespace

ZoneRules::Read ZoneRules::fromTzif(std::string_view name, std::string_view bytes)
{
    const auto first = readHeader(bytes, 0);
    if (!first || !knownVersion(first->version))
        return {std::nullopt, notAZoneFile};

    // A version 2 or later file repeats its data with 64-bit times after the
    // first block and ends in a POSIX rule; only that second part is read.
    Counts counts = first->counts;
    std::size_t at = headerSize;
    std::uint64_t timeSize = 4;
    const bool withRule = first->version != '\0';
    if (withRule) {
        const std::uint64_t secondHeader = headerSize + counts.blockSize(4);
        if (secondHeader > bytes.size())
            return {std::nullopt, damagedZoneFile};
        const auto second = readHeader(bytes, static_cast<std::size_t>(secondHeader));
        if (!second)
            return {std::nullopt, damagedZoneFile};
        counts = second->counts;
        at = static_cast<std::size_t>(secondHeader) + headerSize;
        timeSize = 8;
    }
    if (counts.leapSeconds != 0)
        return {std::nullopt, countsLeapSeconds};
    // Offsets are numbered by one byte; the indicator lists are empty or one per offset.
    const bool consistent = counts.offsets >= 1 && counts.offsets <= 256 && counts.abbreviationBytes >= 1 &&
                            (counts.utIndicators == 0 || counts.utIndicators == counts.offsets) &&
                            (counts.standardIndicators == 0 || counts.standardIndicators == counts.offsets);
    if (!consistent || at + counts.blockSize(timeSize) > bytes.size())
        return {std::nullopt, damagedZoneFile};

    ZoneRules zone;
    zone.name_ = std::string(name);
    const auto changeCount = static_cast<std::size_t>(counts.changes);
    zone.changes_.reserve(changeCount);
    for (std::size_t i = 0; i < changeCount; ++i) {
        const std::size_t timeAt = at + i * static_cast<std::size_t>(timeSize);
        const TimeValue change = timeSize == 8 ? signed64(bytes, timeAt) : signed32(bytes, timeAt);
        if (!zone.changes_.empty() && change <= zone.changes_.back())
            return {std::nullopt, damagedZoneFile};
        zone.changes_.push_back(change);
    }
    at += changeCount * static_cast<std::size_t>(timeSize);
    zone.offsetIndexOfChange_.reserve(changeCount);
    for (std::size_t i = 0; i < changeCount; ++i) {
        const auto index = static_cast<std::uint8_t>(bytes[at + i]);
        if (index >= counts.offsets)
            return {std::nullopt, damagedZoneFile};
        zone.offsetIndexOfChange_.push_back(index);
    }
    at += changeCount;
    const auto offsetCount = static_cast<std::size_t>(counts.offsets);
    for (std::size_t i = 0; i < offsetCount; ++i) {
        const std::size_t entry = at + i * 6;
        const std::int64_t utcOffset = signed32(bytes, entry);
        const auto daylightFlag = static_cast<unsigned char>(bytes[entry + 4]);
        const auto abbreviationIndex = static_cast<unsigned char>(bytes[entry + 5]);
        if (utcOffset < -largestOffset || utcOffset > largestOffset || daylightFlag > 1 ||
            abbreviationIndex >= counts.abbreviationBytes)
            return {std::nullopt, damagedZoneFile};
        zone.offsets_.push_back(ZoneOffset{static_cast<std::int32_t>(utcOffset), daylightFlag == 1});
    }
    // Abbreviations and indicators are not needed to convert times.
    at += offsetCount * 6 +
          static_cast<std::size_t>(counts.abbreviationBytes + counts.standardIndicators + counts.utIndicators);

    if (withRule) {
        // "\n" rule "\n"; an empty rule leaves the last change's offset in force.
        const std::string_view footer = bytes.substr(at);
        const std::size_t close = footer.size() >= 2 ? footer.find('\n', 1) : std::string_view::npos;
        if (footer.empty() || footer[0] != '\n' || close == std::string_view::npos)
            return {std::nullopt, damagedZoneFile};
        const std::string_view ruleText = footer.substr(1, close - 1);
        if (!ruleText.empty()) {
            zone.rule_ = PosixTzRule::parse(ruleText);
            if (!zone.rule_)
                return {std::nullopt, damagedZoneFile};
        }
    }
    return {std::move(zone), {}};
}

ZoneRules ZoneRules::utc()
{
    ZoneRules zone;
    zone.name_ = "UTC";
    zone.offsets_.push_back(ZoneOffset{});
    return zone;
}

ZoneOffset ZoneRules::offsetAt(TimeValue instant) const
{
    // From the last listed change on (or throughout, without changes) the
    // rule decides; before the first change the first offset holds.
    if (rule_ && (changes_.empty() || instant >= changes_.back()))
        return rule_->offsetAt(instant);
    const auto after = std::upper_bound(changes_.begin(), changes_.end(), instant);
    if (after == changes_.begin())
        return offsets_.front();
    const auto change = static_cast<std::size_t>(after - changes_.begin()) - 1;
    return offsets_[offsetIndexOfChange_[change]];
}

TimeValue ZoneRules::instantOfWallClock(std::int64_t wallClock) const
{
    // The offsets in force a day before and a day after; where they differ,
    // each candidate instant is kept only if its own offset is the one it
    // was computed with.
    const std::int64_t before = offsetAt(wallClock - probeReach).utcOffset;
    const std::int64_t after = offsetAt(wallClock + probeReach).utcOffset;
    const TimeValue early = wallClock - before;
    const TimeValue late = wallClock - after;
    const bool earlyFits = offsetAt(early).utcOffset == before;
    const bool lateFits = offsetAt(late).utcOffset == after;
    if (earlyFits && lateFits)
        return std::min(early, late);
    if (lateFits)
        return late;
    // A unique time read with the earlier offset, or a skipped one: the
    // offset from before the gap carries it forward by the gap's size.
    return early;
}

}  // namespace korvane
