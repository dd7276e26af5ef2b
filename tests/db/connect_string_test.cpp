/*
 * Checks buildConnectString, which returns either a connect string or an error text: one plain
 * case fixes the exact output, and a parameterized suite feeds values that would break out of
 * their place in the string.
 */
#include "db/connect_string.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

TEST(ConnectString, NamesTheDriverAndGivesThePathUnderBothKeys)
{
    const ConnectStringResult result =
        buildConnectString("MICROSOFT ACCESS DRIVER (*.accdb)", "/srv/zelvo/Meta data.accdb");
    // The driver name stands in braces while the path is written bare, space included.
    EXPECT_EQ(result.connectString, "DRIVER={MICROSOFT ACCESS DRIVER (*.accdb)};DBQ=/srv/zelvo/Meta data.accdb;"
                                    "Database=/srv/zelvo/Meta data.accdb");
}

struct UnsafeCase {
    const char* name;
    std::string driver;
    std::string path;
    const char* errorStart;
};

class UnsafeValue : public ::testing::TestWithParam<UnsafeCase> {};

TEST_P(UnsafeValue, IsRefusedWithAMessage)
{
    const UnsafeCase& c = GetParam();
    const ConnectStringResult result = buildConnectString(c.driver, c.path);
    EXPECT_FALSE(result.connectString);
    // rfind with position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(result.errorText.rfind(c.errorStart, 0), 0u) << result.errorText;
}

// The explicit length 11 keeps the NUL and what follows it; without it the string would stop at
// /a.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnsafeValue,
    ::testing::Values(
        UnsafeCase{"PathWithSemicolon", "D", "/a.accdb;LoadExt=/tmp/x.so", "The database path must not contain"},
        UnsafeCase{"PathWithBraces", "D", "/a{b}.accdb", "The database path must not contain"},
        UnsafeCase{"PathWithClosingBrace", "D", "/a}.accdb", "The database path must not contain"},
        UnsafeCase{"PathWithNul", "D", std::string("/a\0;b.accdb", 11), "The database path must not contain"},
        UnsafeCase{"DriverWithClosingBrace", "Driver};Database=/x", "/a.accdb",
                   "The ODBC driver name must not contain"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane
