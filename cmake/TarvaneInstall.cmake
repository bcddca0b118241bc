# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install`: the programs in bin/ (and the whole command line in libexec/), the program
# data in share/tarvane/data/ (where a program in bin/ looks, see src/base/AppFolders), the
# manual pages, the shell completion, the desktop entry, its AppStream metadata and the icon in
# the freedesktop places, and the copyright and changelog where Debian wants them. `cpack -G DEB`
# packs the same tree; scripts/check-package runs lintian on it.
set(TARVANE_INSTALL_DATA share/tarvane/data)
set(TARVANE_INSTALL_DOC share/doc/tarvane)
# The desktop entry, the AppStream component and the name the desktop knows the program by.
set(TARVANE_APP_ID org.tarvane.Tarvane)
set(TARVANE_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(TARVANE_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${TARVANE_PACKAGING_OUT})

# The version is set once, in project(); the changelog's newest entry and the AppStream newest
# release repeat it for their readers, so a version raised without them stops here.
function(tarvane_check_version_named file pattern)
  string(REPLACE "." "\\." version "${PROJECT_VERSION}")
  string(REPLACE "@VERSION@" "${version}" wanted "${pattern}")
  string(REPLACE "@VERSION@" "[^\"()]*" any "${pattern}")
  file(STRINGS ${file} first REGEX "${any}" LIMIT_COUNT 1)
  if(NOT first MATCHES "${wanted}")
    message(FATAL_ERROR "${file}: the newest entry is not version ${PROJECT_VERSION} "
                        "(the version of CMakeLists.txt); add an entry for it")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
endfunction()
tarvane_check_version_named(${TARVANE_PACKAGING}/changelog "^tarvane \\(@VERSION@\\) ")
tarvane_check_version_named(${CMAKE_SOURCE_DIR}/desktop/${TARVANE_APP_ID}.metainfo.xml
                            "<release version=\"@VERSION@\"")

# Debian wants documentation compressed, without a time stamp that would change every build.
find_program(TARVANE_GZIP gzip REQUIRED)
set(TARVANE_PACKAGE_FILES ${TARVANE_PACKAGING_OUT}/changelog.gz)
add_custom_command(OUTPUT ${TARVANE_PACKAGING_OUT}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${TARVANE_PACKAGING}/changelog ${TARVANE_PACKAGING_OUT}/changelog
  COMMAND ${TARVANE_GZIP} -9nf ${TARVANE_PACKAGING_OUT}/changelog
  DEPENDS ${TARVANE_PACKAGING}/changelog
  COMMENT "Compressing the changelog" VERBATIM)

# The manual pages are made from the programs' own --help and --version, so they cannot drift
# from them; help2man runs the programs built here. The instrumented builds ship nothing.
set(TARVANE_MANUAL_PROGRAMS "")
if(NOT TARVANE_SANITIZE AND NOT TARVANE_FUZZ)
  find_program(TARVANE_HELP2MAN help2man REQUIRED)
  set(TARVANE_MANUAL_PROGRAMS tarvane-cli)
  if(TARVANE_GUI)
    list(APPEND TARVANE_MANUAL_PROGRAMS tarvane)
  endif()
endif()
foreach(program ${TARVANE_MANUAL_PROGRAMS})
  set(page ${TARVANE_PACKAGING_OUT}/${program}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${TARVANE_HELP2MAN} --no-info --section=1 --include=${TARVANE_PACKAGING}/${program}.h2m
            --include=${TARVANE_PACKAGING}/manual.h2m --output=${page} $<TARGET_FILE:${program}>
    COMMAND ${TARVANE_GZIP} -9nf ${page}
    DEPENDS ${program} ${TARVANE_PACKAGING}/${program}.h2m ${TARVANE_PACKAGING}/manual.h2m
    COMMENT "Writing the manual page of ${program}" VERBATIM)
  list(APPEND TARVANE_PACKAGE_FILES ${page}.gz)
  install(FILES ${page}.gz DESTINATION share/man/man1)
endforeach()
add_custom_target(tarvane_package_files ALL DEPENDS ${TARVANE_PACKAGE_FILES})

install(TARGETS tarvane-cli RUNTIME DESTINATION bin)
# What tarvane-cli starts for the commands it does not run itself; from libexec/ it finds the
# program data in ../share/tarvane/data as a program in bin/ does.
if(TARGET tarvane-cli-full)
  install(TARGETS tarvane-cli-full RUNTIME DESTINATION libexec)
  install(FILES ${TARVANE_PACKAGING}/tarvane.lintian-overrides
          DESTINATION share/lintian/overrides RENAME tarvane)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${TARVANE_INSTALL_DATA})
install(FILES ${TARVANE_PACKAGING}/tarvane-cli.bash-completion
        DESTINATION share/bash-completion/completions RENAME tarvane-cli)
install(FILES ${TARVANE_PACKAGING}/copyright ${TARVANE_PACKAGING_OUT}/changelog.gz
        DESTINATION ${TARVANE_INSTALL_DOC})
if(TARVANE_GUI)
  install(TARGETS tarvane RUNTIME DESTINATION bin)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/${TARVANE_APP_ID}.desktop
          DESTINATION share/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/${TARVANE_APP_ID}.metainfo.xml
          DESTINATION share/metainfo)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/tarvane.svg
          DESTINATION share/icons/hicolor/scalable/apps)
endif()

set(CPACK_PACKAGE_NAME tarvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Replay catalogue for Live for Speed with LFSWorld lap-time comparison")
# The extended description: lintian takes lines of at most 79 characters (CPack indents each by
# one), a blank line between paragraphs.
set(CPACK_PACKAGE_DESCRIPTION
    "Tarvane lists the single-player and multiplayer replays of the racing
simulator Live for Speed, thousands at a time, reading only their headers.
The best lap of each replay is compared with the LFSWorld world record, a
benchmark derived from it and your own online personal best.

It shows race results and charts of the cars and tracks driven most, keeps
notes per replay, starts the game on a replay, and renames, deletes,
archives and exports replays (HTML, XML, CSV) without losing files or notes.

The package holds the desktop program tarvane and the command line program
tarvane-cli, which prints the same lists, results and records without a
window.")
set(CPACK_PACKAGE_CONTACT "Tarvane developers <developers@tarvane.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A catalogue of a game's replays, not a game.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_STRIP_FILES ON)
# The libraries the programs link come from dpkg-shlibdeps (libqt6svg6 brings the SVG plugins);
# the SQLite driver that Qt loads at run time for the tables is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
include(CPack)
