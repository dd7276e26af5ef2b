#include "output/output_over_input.h"

#include <sys/stat.h>

#include <filesystem>

#include "core/quoted_name.h"

namespace korvane {
namespace {

constexpr std::string_view standardStream = "-";

// The path with `.`, `..` and every link of its existing part resolved;
// the path as given when even that fails.
std::filesystem::path resolved(std::string_view path)
{
    const std::filesystem::path given{std::string(path)};
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::weakly_canonical(given, ec);
    return ec ? given : absolute;
}

}  // namespace

bool writesOver(std::string_view output, std::string_view input)
{
    if (output == standardStream || input == standardStream || output.empty() || input.empty())
        return false;
    // A NUL would cut the name short: such a name opens nothing, and names nothing here.
    if (output.find('\0') != std::string_view::npos || input.find('\0') != std::string_view::npos)
        return false;
    const std::string outputPath(output);
    const std::string inputPath(input);
    struct stat outputInfo {};
    struct stat inputInfo {};
    const bool outputExists = ::stat(outputPath.c_str(), &outputInfo) == 0;
    if (outputExists && !S_ISREG(outputInfo.st_mode))
        return false;
    if (outputExists && ::stat(inputPath.c_str(), &inputInfo) == 0)
        return outputInfo.st_dev == inputInfo.st_dev && outputInfo.st_ino == inputInfo.st_ino;
    return resolved(output) == resolved(input);
}

std::optional<std::string> inputWrittenOver(std::string_view output, std::span<const std::string> inputs)
{
    for (const std::string& input : inputs)
        if (writesOver(output, input))
            return input;
    return std::nullopt;
}

std::string outputIsInputLine(std::string_view output, std::string_view input)
{
    return "ERROR: The output file " + quotedName(output) + " is the input file " + quotedName(input) +
           "; nothing was written, so that the input keeps its data.";
}

}  // namespace korvane
