# `cmake --install`: the programs in bin/, the program data in share/tarvane/data/ (where a
# program in bin/ looks, see src/base/AppFolders), the desktop entry and the icon in the
# freedesktop places. `cpack -G DEB` packs the same tree.
set(TARVANE_INSTALL_DATA share/tarvane/data)

install(TARGETS tarvane-cli RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${TARVANE_INSTALL_DATA})
if(TARVANE_GUI)
  install(TARGETS tarvane RUNTIME DESTINATION bin)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/tarvane.desktop DESTINATION share/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/tarvane.svg
          DESTINATION share/icons/hicolor/scalable/apps)
endif()

set(CPACK_PACKAGE_NAME tarvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Replay catalogue for Live for Speed with LFSWorld lap-time comparison")
set(CPACK_PACKAGE_CONTACT "Tarvane developers <tarvane@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the programs link come from dpkg-shlibdeps (libqt6svg6 brings the SVG plugins);
# the SQLite driver that Qt loads at run time for the tables is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
include(CPack)
