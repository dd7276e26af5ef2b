/*
 * Checks readTextFields, which runs a query on a connect string and returns the asked fields of
 * each record as text. One test reads an Access file through mdbtools; the others build small
 * SQLite databases and check a missing field and the order of the values.
 */
#include "db/odbc_text_query.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "db/connect_string.h"
#include "db/metadata_walk.h"
#include "tests/db/odbc_test_setup.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

TEST(OdbcTextQuery, ReadsARealAccessFileThroughMdbtools)
{
    const fs::path file = fs::path(KORVANE_SHARED_DIR) / "fixtures" / "numeric.accdb";
    if (!fs::exists(file))
        GTEST_SKIP() << file << " is absent";
    test::privateOdbcFolder();
    const ConnectStringResult connect = buildConnectString(accessDriverName, file.string());
    ASSERT_TRUE(connect.connectString) << connect.errorText;
    // The query selects col2 and the field is asked for as COL2, so names have to match in any
    // case.
    constexpr std::array<std::string_view, 2> fields{"col1", "COL2"};

    const TextQueryResult result = readTextFields(*connect.connectString, "SELECT col1, col2 FROM test", fields);

    ASSERT_TRUE(result.succeeded) << result.errorText;
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_EQ(result.records[0], (std::vector<std::string>{"some data", "1"}));
}

TEST(OdbcTextQuery, FieldMissingFromTheRecordSetIsAnError)
{
    const fs::path database = test::privateOdbcFolder() / "fields.db";
    const std::array<std::string_view, 2> statements{"CREATE TABLE T (A TEXT)", "INSERT INTO T VALUES ('x')"};
    test::createSqliteDatabase(database, statements);
    ASSERT_FALSE(HasFatalFailure());
    const ConnectStringResult connect = buildConnectString(test::sqliteDriverName, database.string());
    ASSERT_TRUE(connect.connectString);
    // The query itself is valid; the error arises when the asked names are matched with the
    // columns of the result, where only A exists.
    constexpr std::array<std::string_view, 2> fields{"A", "Fault ID"};

    const TextQueryResult result = readTextFields(*connect.connectString, "SELECT A FROM T", fields);

    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(result.errorText, "The record set has no field named Fault ID.");
    // Field A exists and the table has a row, yet nothing is handed out: one missing field fails
    // the whole read.
    EXPECT_TRUE(result.records.empty());
    EXPECT_EQ(test::openDescriptorsOn(database), 0);
}

TEST(OdbcTextQuery, FieldsComeInTheOrderAskedAndMayRepeat)
{
    const fs::path database = test::privateOdbcFolder() / "order.db";
    const std::array<std::string_view, 2> statements{"CREATE TABLE T (A TEXT, B TEXT)",
                                                     "INSERT INTO T VALUES ('a', 'b')"};
    test::createSqliteDatabase(database, statements);
    ASSERT_FALSE(HasFatalFailure());
    const ConnectStringResult connect = buildConnectString(test::sqliteDriverName, database.string());
    ASSERT_TRUE(connect.connectString);
    constexpr std::array<std::string_view, 3> fields{"B", "A", "B"};

    const TextQueryResult result = readTextFields(*connect.connectString, "SELECT A, B FROM T", fields);

    ASSERT_TRUE(result.succeeded) << result.errorText;
    ASSERT_EQ(result.records.size(), 1u);
    // The values follow fields and not the SELECT list: B, A, B gives b, a, b, with column B's
    // value given twice.
    EXPECT_EQ(result.records[0], (std::vector<std::string>{"b", "a", "b"}));
}

}  // namespace
}  // namespace korvane
