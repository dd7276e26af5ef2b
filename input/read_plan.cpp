#include "input/read_plan.h"

#include <algorithm>
#include <filesystem>

#include "core/text.h"
#include "input/fields/digit_group.h"
#include "input/name_glob.h"

namespace korvane {
namespace {

template <typename T>
void takeIfSet(std::optional<T>& to, const std::optional<T>& from)
{
    if (from)
        to = from;
}

bool matches(const LayoutOverride& o, std::string_view path)
{
    return o.glob.empty() || globMatches(o.glob, baseName(path));
}

}  // namespace

std::vector<LayoutField> settledFields(const LayoutOverride& o)
{
    const LayoutHints& h = o.choice.hints;
    std::vector<LayoutField> fields;
    auto add = [&fields](bool set, LayoutField field) {
        if (set)
            fields.push_back(field);
    };
    add(h.encoding.has_value(), LayoutField::encoding);
    add(h.skipLines.has_value(), LayoutField::skipLines);
    add(h.delimiter.has_value(), LayoutField::delimiter);
    add(o.choice.fixedColumns.has_value(), LayoutField::fixedColumns);
    add(h.decimalMark.has_value(), LayoutField::decimal);
    add(h.digitGroup.has_value(), LayoutField::digitGroup);
    add(h.timeColumns.has_value(), LayoutField::timeColumns);
    add(h.timePattern.has_value(), LayoutField::timePattern);
    add(h.timeStart.has_value(), LayoutField::timeStart);
    add(o.choice.zone.has_value(), LayoutField::zone);
    add(o.choice.clock.has_value(), LayoutField::clock);
    return fields;
}

std::pair<std::string, std::string> splitGlob(std::string_view text)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return {std::string(), std::string(text)};
    return {std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

bool isStreamPath(std::string_view path)
{
    std::error_code error;
    return path == "-" || !std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

FileReadSettings settingsForPath(std::string_view path, const ReadPlan& plan)
{
    FileReadSettings settings = fileReadSettings(plan.read);
    settings.labelPrefix = plan.labelPrefix;
    settings.hints.dateFormatNamed = plan.dateFormatNamed;
    if (plan.everyChannel && isStreamPath(path))
        settings.newLabels = NewLabels::taken;
    for (const LayoutOverride& o : plan.overrides) {
        if (!matches(o, path))
            continue;
        takeIfSet(settings.layout, o.layout);
        if (o.choice.clock)
            settings.clock = *o.choice.clock;
        LayoutHints& hints = settings.hints;
        const LayoutHints& given = o.choice.hints;
        takeIfSet(hints.skipLines, given.skipLines);
        takeIfSet(hints.delimiter, given.delimiter);
        takeIfSet(hints.decimalMark, given.decimalMark);
        takeIfSet(hints.digitGroup, given.digitGroup);
        // A later decimal mark or group mark settles an earlier one that is the same mark.
        if (hints.decimalMark && hints.digitGroup && digitGroupChar(*hints.digitGroup) == *hints.decimalMark) {
            if (given.digitGroup)
                hints.decimalMark.reset();
            else
                hints.digitGroup.reset();
        }
        takeIfSet(hints.encoding, given.encoding);
        takeIfSet(hints.timeColumns, given.timeColumns);
        takeIfSet(hints.timePattern, given.timePattern);
        takeIfSet(hints.timeStart, given.timeStart);
    }
    return settings;
}

const LayoutOverride* layoutUsedFor(std::string_view path, const ReadPlan& plan)
{
    for (auto it = plan.overrides.rbegin(); it != plan.overrides.rend(); ++it)
        if (it->layout && matches(*it, path))
            return &*it;
    return nullptr;
}

std::vector<const LayoutOverride*> unmatchedOverrides(const ReadPlan& plan, std::span<const std::string> paths)
{
    std::vector<const LayoutOverride*> unmatched;
    for (const LayoutOverride& o : plan.overrides)
        if (!o.glob.empty() &&
            std::none_of(paths.begin(), paths.end(), [&o](const std::string& path) { return matches(o, path); }))
            unmatched.push_back(&o);
    return unmatched;
}

}  // namespace korvane
