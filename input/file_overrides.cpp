#include "input/file_overrides.h"

#include "input/name_glob.h"

namespace korvane {
namespace {

template <typename T>
void takeIfSet(std::optional<T>& to, const std::optional<T>& from)
{
    if (from)
        to = from;
}

std::string_view baseName(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::pair<std::string, std::string> splitGlob(std::string_view text)
{
    const std::size_t equals = text.find('=');
    // With `=` first, the whole text is the value: "=3" stays "=3". Only the first `=` splits, so
    // "a=b=c" gives "a" and "b=c".
    if (equals == std::string_view::npos || equals == 0)
        return {std::string(), std::string(text)};
    return {std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

FileReadSettings settingsForPath(std::string_view path, const ReadSettings& read,
                                 std::span<const FileOverride> overrides, bool labelPrefix)
{
    FileReadSettings settings = fileReadSettings(read);
    settings.labelPrefix = labelPrefix;
    const std::string_view name = baseName(path);
    for (const FileOverride& o : overrides) {
        if (!o.glob.empty() && !globMatches(o.glob, name))
            continue;
        takeIfSet(settings.layout, o.layout);
        if (o.clock)
            settings.clock = *o.clock;
        LayoutHints& hints = settings.hints;
        takeIfSet(hints.skipLines, o.hints.skipLines);
        takeIfSet(hints.delimiter, o.hints.delimiter);
        takeIfSet(hints.decimalMark, o.hints.decimalMark);
        takeIfSet(hints.digitGroup, o.hints.digitGroup);
        // A later decimal mark or group mark settles an earlier one that is the same mark.
        if (hints.decimalMark && hints.digitGroup && digitGroupChar(*hints.digitGroup) == *hints.decimalMark) {
            if (o.hints.digitGroup)
                hints.decimalMark.reset();
            else
                hints.digitGroup.reset();
        }
        takeIfSet(hints.encoding, o.hints.encoding);
        takeIfSet(hints.timeColumns, o.hints.timeColumns);
        takeIfSet(hints.timePattern, o.hints.timePattern);
        takeIfSet(hints.timeStart, o.hints.timeStart);
    }
    return settings;
}

}  // namespace korvane
