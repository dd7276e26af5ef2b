/*
 * Checks walkMetadata against real ODBC drivers, from the connect string to the returned records
 * or error text. A table of cases gives the SQL statements that build a SQLite database and the
 * outcome expected from reading it; the single tests cover long text, missing files and drivers,
 * and Access files. Tests that walk go through privateOdbcFolder first, directly or by way of
 * createSqliteDatabase, because the driver manager has to find the tests' own driver list.
 */
#include "db/metadata_walk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/db/odbc_test_setup.h"

namespace korvane {

// Stands outside the unnamed namespace because GoogleTest looks it up in the namespace of
// MetadataRecord.
void PrintTo(const MetadataRecord& record, std::ostream* out)
{
    *out << '{' << record.season << ", " << record.faultId << '}';
}

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const std::string longFaultId(2000, 'F');

// One SQLite database built by the test, walked through the real driver.
struct SqliteCase {
    // Names both the test and the database file, so it must be unique and fit both.
    const char* name;
    std::vector<std::string_view> statements;
    bool succeeds;
    std::vector<MetadataRecord> records;  // when it succeeds
    const char* errorPart;                // when it fails
};

void PrintTo(const SqliteCase& c, std::ostream* out)
{
    *out << c.name;
}

// A NULL reads as empty text and the integer 42 as "42". Column names match in any case, but
// "Fault ID" with a space is not FaultID.
const std::vector<SqliteCase> sqliteCases{
    {"SeveralRecords",
     {"CREATE TABLE Metadata (Id INTEGER PRIMARY KEY, Season TEXT, FaultID TEXT, Note TEXT)",
      "INSERT INTO Metadata (Season, FaultID, Note) VALUES ('Winter', 'F-101', 'a')",
      "INSERT INTO Metadata (Season, FaultID, Note) VALUES ('Spring', 'F-202', 'b')",
      "INSERT INTO Metadata (Season, FaultID, Note) VALUES ('Summer', 'F-303', 'c')"},
     true,
     {{"Winter", "F-101"}, {"Spring", "F-202"}, {"Summer", "F-303"}},
     ""},
    {"NumbersAndNullsReadAsText",
     {"CREATE TABLE Metadata (Season TEXT, FaultID INTEGER)", "INSERT INTO Metadata VALUES ('Autumn', 42)",
      "INSERT INTO Metadata VALUES (NULL, NULL)"},
     true,
     {{"Autumn", "42"}, {"", ""}},
     ""},
    {"ColumnNamesInOtherCase",
     {"CREATE TABLE metadata (season TEXT, faultid TEXT)", "INSERT INTO metadata VALUES ('Winter', 'F-1')"},
     true,
     {{"Winter", "F-1"}},
     ""},
    {"NoRecords", {"CREATE TABLE Metadata (Season TEXT, FaultID TEXT)"}, true, {}, ""},
    {"MissingTable", {"CREATE TABLE Other (Season TEXT, FaultID TEXT)"}, false, {}, "no such table: Metadata"},
    {"MissingFaultIdColumn",
     {"CREATE TABLE Metadata (Season TEXT, \"Fault ID\" TEXT)", "INSERT INTO Metadata VALUES ('Winter', 'F-1')"},
     false,
     {},
     "no such column: FaultID"},
    {"MissingSeasonColumn", {"CREATE TABLE Metadata (FaultID TEXT)"}, false, {}, "no such column: Season"},
};

class SqliteWalk : public ::testing::TestWithParam<SqliteCase> {};

TEST_P(SqliteWalk, ReadsEveryRecordOrReportsTheDriversError)
{
    const SqliteCase& c = GetParam();
    const fs::path database = test::privateOdbcFolder() / (std::string(c.name) + ".db");
    test::createSqliteDatabase(database, c.statements);
    // A fatal failure inside a helper ends only the helper, so the test has to stop itself before
    // it walks a half-built database.
    ASSERT_FALSE(HasFatalFailure());

    const MetadataWalkResult result = walkMetadata(test::sqliteDriverName, database.string());

    EXPECT_EQ(result.succeeded, c.succeeds) << result.errorText;
    if (c.succeeds) {
        EXPECT_EQ(result.records, c.records);
        EXPECT_EQ(result.errorText, "");
    } else {
        EXPECT_THAT(result.errorText, HasSubstr(c.errorPart));
        EXPECT_TRUE(result.records.empty());
    }
    // The connection is closed on every path, so the file is no longer open.
    EXPECT_EQ(test::openDescriptorsOn(database), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteWalk, ::testing::ValuesIn(sqliteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MetadataWalk, ReadsTextLongerThanOneBufferWhole)
{
    const fs::path database = test::privateOdbcFolder() / "long.db";
    const std::string insert = "INSERT INTO Metadata VALUES ('Winter', '" + longFaultId + "')";
    // statements holds views, so insert must be a named string that outlives it; a temporary would
    // leave the view dangling.
    const std::vector<std::string_view> statements{"CREATE TABLE Metadata (Season TEXT, FaultID TEXT)", insert};
    test::createSqliteDatabase(database, statements);
    ASSERT_FALSE(HasFatalFailure());

    const MetadataWalkResult result = walkMetadata(test::sqliteDriverName, database.string());

    ASSERT_TRUE(result.succeeded) << result.errorText;
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_EQ(result.records[0].faultId, longFaultId);
}

TEST(MetadataWalk, MissingDatabaseFolderIsReportedAndNothingIsCreated)
{
    // SQLite creates a missing database file but not a missing folder, so the connection fails
    // here and the folder must still be absent afterwards.
    const fs::path folder = test::privateOdbcFolder() / "no-such-folder";
    const MetadataWalkResult result = walkMetadata(test::sqliteDriverName, (folder / "Metadata.db").string());

    EXPECT_FALSE(result.succeeded);
    EXPECT_THAT(result.errorText, HasSubstr("connect failed"));
    EXPECT_FALSE(fs::exists(folder));
}

TEST(MetadataWalk, MissingDriverGivesTheDriverManagersText)
{
    // Called for its effect: it points the driver manager at the private driver list, which has no
    // entry by the name used below.
    test::privateOdbcFolder();
    const MetadataWalkResult result = walkMetadata("Korvane No Such Driver", "/tmp/Metadata.accdb");

    EXPECT_FALSE(result.succeeded);
    EXPECT_THAT(result.errorText, HasSubstr("[unixODBC][Driver Manager]"));
    EXPECT_THAT(result.errorText, HasSubstr("Korvane No Such Driver"));
}

TEST(MetadataWalk, PathThatWouldAddConnectAttributesIsRefusedBeforeConnecting)
{
    const fs::path database = test::privateOdbcFolder() / "x.db;LoadExt=/tmp/evil.so";
    const MetadataWalkResult result = walkMetadata(test::sqliteDriverName, database.string());

    EXPECT_FALSE(result.succeeded);
    EXPECT_THAT(result.errorText, HasSubstr("must not contain"));
    // Had the path reached the driver, the part before the semicolon would have been the database
    // and the rest a further attribute; an absent x.db shows that no connection was made.
    EXPECT_FALSE(fs::exists(test::privateOdbcFolder() / "x.db"));
}

TEST(MetadataWalk, MissingAccessFileGivesTheAccessDriversText)
{
    test::privateOdbcFolder();
    const MetadataWalkResult result = walkMetadata(accessDriverName, "/nonexistent/korvane/Metadata.accdb");

    // odbc-mdbtools writes its reason to stderr only, so the text says so.
    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(result.errorText, "The ODBC driver could not open the database and gave no reason.");
}

TEST(MetadataWalk, AccessFileWithoutMetadataTableGivesTheAccessDriversText)
{
    const fs::path file = fs::path(KORVANE_SHARED_DIR) / "fixtures" / "numeric.accdb";
    if (!fs::exists(file))
        GTEST_SKIP() << file << " is absent";
    test::privateOdbcFolder();

    const MetadataWalkResult result = walkMetadata(accessDriverName, file.string());

    EXPECT_FALSE(result.succeeded);
    // The whole text is compared, so nothing may be put before the Access driver's own message.
    EXPECT_THAT(result.errorText, ::testing::Eq("Couldn't parse SQL"));
    // The file must be closed after a failed query too.
    EXPECT_EQ(test::openDescriptorsOn(file), 0);
}

TEST(MetadataWalk, ErrorBoxTextStartsWithThePrefix)
{
    EXPECT_EQ(databaseErrorMessage("no such table: Metadata"), "Database error: no such table: Metadata");
}

}  // namespace
}  // namespace korvane
