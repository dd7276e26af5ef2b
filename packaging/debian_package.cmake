# The Debian package, built by `make package` (the `package` target of the
# Release tree). Its dependencies come from the binaries themselves
# (dpkg-shlibdeps); the ODBC driver manager and the Access driver are only
# recommended, since the window's database walk is the one part that needs them.
if(KORVANE_SANITIZE OR KORVANE_FUZZ)
  message(STATUS "No package target: sanitizer and fuzzing builds are never packaged")
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_CONTACT "Korvane maintainers <maintainers@users.noreply.c-seed-7a0d2a5b.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "align time-stamped data-logger CSV files on one time axis")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Korvane reads any number of data-logger CSV files, aligns every channel\n"
       "of every file on one time axis (averaging or sampling the readings of each\n"
       "interval), converts units, fills columns and writes the table as CSV, as\n"
       "one file or split per day or per month.\n"
       "The package holds the Qt window korvane and the batch front end korvane-cli.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "unixodbc, odbc-mdbtools")
set(CPACK_STRIP_FILES ON)
include(CPack)
