/*
 * Turns a zone name into shared, read-only rules. The name is checked, joined to a folder, and the
 * file found there is read whole and handed to ZoneRules::fromTzif. A refusal at any of these
 * steps comes back as a null zone with a sentence for the user. Nothing is cached, so each lookup
 * of a name other than UTC reads the file again.
 */
#include "datetime/zone_lookup.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace korvane {

namespace {

// Zone files are a few kilobytes; anything much larger is not one.
constexpr std::uintmax_t largestZoneFile = 1 << 20;

bool isZoneName(std::string_view name)
{
    if (name.empty() || name.size() > 255)
        return false;
    std::size_t partStart = 0;
    // Runs one step past the end so that the last part is checked too: "Europe/" sets partStart to
    // 7, and at i = 7 that part is empty.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            // No empty parts (so no leading '/'); "." and ".." hold dots, which are refused below.
            if (i == partStart)
                return false;
            partStart = i + 1;
            continue;
        }
        const char c = name[i];
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                             c == '+' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

ZoneLookup refused(std::string problem)
{
    return ZoneLookup{nullptr, std::move(problem)};
}

}  // namespace

std::filesystem::path systemZoneFolder()
{
    const char* folder = std::getenv("TZDIR");
    return folder != nullptr && *folder != '\0' ? std::filesystem::path(folder)
                                                : std::filesystem::path("/usr/share/zoneinfo");
}

ZoneLookup lookUpZone(std::string_view name, const std::filesystem::path& folder)
{
    // Matched exactly and before any file access; "utc" goes on to the folder.
    if (name == "UTC")
        return ZoneLookup{std::make_shared<const ZoneRules>(ZoneRules::utc()), {}};
    const std::string quoted = std::string("'").append(name).append("'");
    if (!isZoneName(name))
        return refused(quoted + " is not a time-zone name (such as Europe/Berlin)");

    // The name check must come first: joining an absolute path would discard the folder.
    const std::filesystem::path file = folder / std::filesystem::path(std::string(name));
    std::error_code error;
    const bool found = std::filesystem::is_regular_file(file, error);
    const std::uintmax_t size = found ? std::filesystem::file_size(file, error) : 0;
    // Tested before the size, which is meaningless when file_size fails.
    if (!found || error)
        return refused("no time zone named " + quoted + " in " + folder.string());
    if (size > largestZoneFile)
        return refused(quoted + " in " + folder.string() + " is not a usable time zone: " + "not a zone file");

    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // A file that shrank since it was measured gives a short read, which fails here.
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return refused("the time zone " + quoted + " could not be read from " + folder.string());

    ZoneRules::Read read = ZoneRules::fromTzif(name, bytes);
    if (!read.rules)
        return refused(quoted + " in " + folder.string() + " is not a usable time zone: " + std::string(read.problem));
    return ZoneLookup{std::make_shared<const ZoneRules>(std::move(*read.rules)), {}};
}

ZoneLookup lookUpZone(std::string_view name)
{
    return lookUpZone(name, systemZoneFolder());
}

}  // namespace korvane
