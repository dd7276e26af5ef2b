#include "output/named_descriptor.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

TEST(NamedDescriptor, PathsThatViewADescriptorGiveItsNumber)
{
    test::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    std::filesystem::create_symlink("/dev/stderr", dir / "to-stderr.csv");
    std::filesystem::create_symlink("to-stderr.csv", dir / "to-link.csv");
    std::filesystem::create_symlink("loop-b", dir / "loop-a");
    std::filesystem::create_symlink("loop-a", dir / "loop-b");
    folder.write("plain.csv", "");
    const std::string own = "/proc/" + std::to_string(::getpid());
    const struct {
        std::string path;
        std::optional<int> descriptor;
    } cases[] = {
        {"/dev/stdin", 0},
        {"/dev/stdout", 1},
        {"/dev/stderr", 2},
        {"/dev/fd/3", 3},
        {"/dev/fd/1234", 1234},
        {"/proc/self/fd/12", 12},
        {own + "/fd/4", 4},
        {"/proc/thread-self/fd/1", 1},
        {(dir / "to-stderr.csv").string(), 2},
        {(dir / "to-link.csv").string(), 2},
        // Not a descriptor of this process, or not a descriptor at all.
        {"/dev/null", std::nullopt},
        {"/dev/fd/x", std::nullopt},
        {"/dev/fd/-1", std::nullopt},
        {"/dev/fd", std::nullopt},
        {"/proc/self/fd/", std::nullopt},
        {(dir / "plain.csv").string(), std::nullopt},
        {(dir / "missing.csv").string(), std::nullopt},
        {(dir / "loop-a").string(), std::nullopt},
        {"out.csv", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(namedDescriptor(c.path), c.descriptor) << c.path;
}

}  // namespace
}  // namespace korvane
