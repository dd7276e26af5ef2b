/*
 * Gives each test its own folder under the system's temporary directory. SetUp fills it with the
 * fixture files, and TearDown deletes it. containsInOrder stands apart and touches no shared
 * state.
 */
#include "tests/cli/cli_fixture.h"

#include <cstdlib>

#include <unistd.h>

namespace korvane::test {

void CliTest::SetUp()
{
    ::setenv("TZ", "UTC", 1);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Parameterized tests have slashes in their names, which would otherwise turn the folder name
    // into nested folders.
    for (char& c : name)
        if (c == '/')
            c = '-';
    dir_ = std::filesystem::temp_directory_path() / ("korvane-cli-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    for (const auto& entry : std::filesystem::directory_iterator(KORVANE_TEST_DATA))
        std::filesystem::copy(entry.path(), dir_ / entry.path().filename());
}

void CliTest::TearDown()
{
    // Owner rights come back first, since a folder without them could not be emptied; errors go to
    // ec instead of being thrown.
    std::error_code ec;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir_, ec);
}

::testing::AssertionResult containsInOrder(const std::string& text, const std::vector<std::string>& needles)
{
    std::size_t at = 0;
    for (const auto& needle : needles) {
        auto found = text.find(needle, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "'" << needle << "' not found after offset " << at << " in:\n"
                                                 << text;
        // Continues after the match, so equal needles need separate occurrences.
        at = found + needle.size();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace korvane::test
