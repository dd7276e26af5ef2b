#include "output/named_descriptor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace korvane {
namespace {

// Links followed before a path is taken to name no descriptor (as the
// system's own limit on links in a path).
constexpr int maxLinks = 40;

// The folder with every link in it resolved, or "" when it does not exist.
std::string resolvedFolder(const std::filesystem::path& folder)
{
    const std::string text = folder.empty() ? std::string(".") : folder.string();
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(text.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

// A whole decimal number, nothing else.
std::optional<int> wholeNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// Whether a resolved folder is this process's folder of descriptors:
// /proc/<pid>/fd, or /proc/<pid>/task/<tid>/fd of one of its threads.
bool isOwnDescriptorFolder(std::string_view folder)
{
    const std::string own = "/proc/" + std::to_string(::getpid());
    if (!folder.starts_with(own + "/") || !folder.ends_with("/fd"))
        return false;
    std::string_view between = folder.substr(own.size(), folder.size() - own.size() - 3);
    if (between.empty())
        return true;
    constexpr std::string_view task = "/task/";
    return between.starts_with(task) && wholeNumber(between.substr(task.size())).has_value();
}

}  // namespace

std::optional<int> namedDescriptor(std::string_view path)
{
    std::filesystem::path current{std::string(path)};
    for (int links = 0; links <= maxLinks; ++links) {
        if (current.filename().empty())
            return std::nullopt;
        if (isOwnDescriptorFolder(resolvedFolder(current.parent_path())))
            return wholeNumber(current.filename().string());
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return std::nullopt;
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(current, ec);
        if (ec)
            return std::nullopt;
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return std::nullopt;
}

}  // namespace korvane
