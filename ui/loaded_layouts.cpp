/*
 * Keeps the user's loaded layouts in loading order and picks the one for a path. add stores a
 * layout as an override with its glob, and settingsFor builds the read settings from these and
 * reports which layout applied. The free functions make the globs and the log line.
 */
#include "ui/loaded_layouts.h"

#include <cctype>

#include "input/name_glob.h"

namespace korvane {

void LoadedLayouts::add(std::string source, std::string glob, FileLayout layout, std::optional<ClockCorrection> clock)
{
    FileOverride o;
    // Copied here because source is moved into the entry further down.
    o.option = source;
    // An empty glob stands for every file; settingsFor turns it back into "*" for its answer.
    o.glob = glob == "*" ? std::string() : std::move(glob);
    o.layout = std::move(layout);
    o.clock = std::move(clock);
    layouts_.push_back({std::move(source), std::move(o)});
}

LoadedLayouts::Use LoadedLayouts::settingsFor(const std::string& path, const ReadSettings& read) const
{
    std::vector<FileOverride> overrides;
    overrides.reserve(layouts_.size());
    for (const Loaded& l : layouts_)
        overrides.push_back(l.override);
    Use use{settingsForPath(path, read, overrides, false), {}, {}};
    const std::string name = baseName(path);
    // Goes from the newest to the oldest, so the first match is the layout loaded last. With no
    // match, source and glob stay empty.
    for (auto it = layouts_.rbegin(); it != layouts_.rend(); ++it) {
        const std::string& glob = it->override.glob;
        if (glob.empty() || globMatches(glob, name)) {
            use.source = it->source;
            use.glob = glob.empty() ? std::string("*") : glob;
            break;
        }
    }
    return use;
}

std::string layoutUsedLine(std::string_view source, std::string_view glob)
{
    return "Layout '" + std::string(source) + "' (for " + std::string(glob) + ") used for this file.";
}

std::string fileNamePattern(std::string_view fileName)
{
    std::string glob;
    bool inDigits = false;
    for (char c : fileName) {
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        // Only the first digit of a run adds a star: "a12b3" becomes "a*b*".
        if (digit && !inDigits)
            glob += '*';
        else if (!digit)
            glob += c;
        inDigits = digit;
    }
    return glob.empty() ? std::string("*") : glob;
}

std::string baseName(std::string_view path)
{
    // A path without a slash is returned whole, and one that ends in a slash gives an empty name.
    const std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace korvane
