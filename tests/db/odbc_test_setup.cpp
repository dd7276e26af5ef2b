/*
 * Gives the ODBC tests a private driver setup, SQLite databases to read and a count of open
 * descriptors. The first call of privateOdbcFolder writes the driver list into a new temporary
 * folder and sets the environment variables that lead unixODBC there; createSqliteDatabase makes
 * that call itself and then runs its statements through the registered driver.
 */
#include "tests/db/odbc_test_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "db/metadata_walk.h"
#include "db/odbc_connection.h"
#include "db/odbc_diagnostics.h"
#include "db/odbc_handle.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

// Finds a driver library in the usual Debian folders; the bare name lets
// the driver manager search when none of them holds it.
std::string driverLibrary(std::string_view fileName)
{
    for (const char* folder : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc",
                               "/usr/lib/i386-linux-gnu/odbc", "/usr/lib/odbc", "/usr/lib64", "/usr/local/lib"}) {
        const fs::path candidate = fs::path(folder) / fileName;
        if (fs::exists(candidate))
            return candidate.string();
    }
    return std::string(fileName);
}

class PrivateOdbcFolder {
public:
    PrivateOdbcFolder()
    {
        // mkdtemp writes the chosen name over the X characters, so it needs a buffer it may
        // change.
        std::string pattern = (fs::temp_directory_path() / "korvane-odbc-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder_ = pattern;
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the variables below point to it.
        std::ofstream(folder_ / "odbcinst.ini") << '[' << sqliteDriverName << "]\n"
                                                << "Driver=" << driverLibrary("libsqlite3odbc.so") << "\n\n"
                                                << '[' << accessDriverName << "]\n"
                                                << "Driver=" << driverLibrary("libmdbodbc.so") << '\n';
        // An empty file keeps the user's own data sources out.
        std::ofstream(folder_ / "odbc.ini");
        setenv("ODBCSYSINI", folder_.c_str(), 1);
        setenv("ODBCINSTINI", "odbcinst.ini", 1);
        setenv("ODBCINI", (folder_ / "odbc.ini").c_str(), 1);
    }
    // A copy would remove the same folder a second time.
    PrivateOdbcFolder(const PrivateOdbcFolder&) = delete;
    PrivateOdbcFolder& operator=(const PrivateOdbcFolder&) = delete;
    ~PrivateOdbcFolder()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    const fs::path& path() const { return folder_; }

private:
    fs::path folder_;
};

}  // namespace

const fs::path& privateOdbcFolder()
{
    static const PrivateOdbcFolder folder;
    return folder.path();
}

void createSqliteDatabase(const fs::path& path, std::span<const std::string_view> statements)
{
    privateOdbcFolder();
    OdbcConnection connection;
    const std::string connect = "DRIVER={" + std::string(sqliteDriverName) + "};Database=" + path.string();
    if (auto error = connection.open(connect))
        FAIL() << "cannot create " << path << ": " << *error;
    for (std::string_view statement : statements) {
        const OdbcHandle handle = OdbcHandle::allocate(SQL_HANDLE_STMT, connection.handle().get());
        ASSERT_TRUE(handle);
        // SQLExecDirect takes a non-const pointer, so the view is copied; the length goes along,
        // so no closing NUL is relied on.
        std::string text(statement);
        const SQLRETURN rc =
            SQLExecDirect(handle.get(), reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
        ASSERT_TRUE(SQL_SUCCEEDED(rc)) << statement << ": " << odbcDiagnosticText(handle, "no diagnostic");
    }
    ASSERT_FALSE(connection.close());
}

int openDescriptorsOn(const fs::path& path)
{
    std::error_code error;
    // The links in /proc/self/fd hold resolved absolute paths, so the path is resolved the same
    // way; the weak form also accepts a file that does not exist.
    const fs::path target = fs::weakly_canonical(path, error);
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", error)) {
        std::error_code ignored;
        if (fs::read_symlink(entry.path(), ignored) == target)
            ++count;
    }
    return count;
}

}  // namespace korvane::test
