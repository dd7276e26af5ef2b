# The manual pages, gzipped as Debian installs them. korvane-cli's page is
# written by help2man from the built program's --help and --version, plus the
# hand-written examples in korvane-cli.h2m, so it follows the options as they
# change. The window's page is hand-written.
find_program(HELP2MAN help2man)
if(NOT HELP2MAN)
  message(FATAL_ERROR "help2man not found: it writes the manual page of korvane-cli from its --help. "
                      "Install it with scripts/install-deps.sh (Debian package help2man).")
endif()

set(MAN_PAGES ${CMAKE_CURRENT_BINARY_DIR}/korvane-cli.1.gz)
add_custom_command(
  OUTPUT korvane-cli.1.gz
  COMMAND ${HELP2MAN} --no-info --section 1 --name "align data-logger CSV files on one time axis"
          --include ${CMAKE_CURRENT_SOURCE_DIR}/korvane-cli.h2m --output korvane-cli.1 $<TARGET_FILE:korvane-cli>
  COMMAND gzip -9 -n -k -f korvane-cli.1
  DEPENDS korvane-cli korvane-cli.h2m
  COMMENT "Writing the manual page of korvane-cli with help2man"
  VERBATIM)

if(KORVANE_UI)
  configure_file(korvane.1.in korvane.1 @ONLY)
  add_custom_command(
    OUTPUT korvane.1.gz
    COMMAND gzip -9 -n -k -f korvane.1
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/korvane.1
    VERBATIM)
  list(APPEND MAN_PAGES ${CMAKE_CURRENT_BINARY_DIR}/korvane.1.gz)
endif()

# Part of the default build, so that install and package always find them.
add_custom_target(korvane_man_pages ALL DEPENDS ${MAN_PAGES})
install(FILES ${MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
