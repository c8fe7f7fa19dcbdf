# cmake --install: the game and its servers, their library, the content (authored and
# generated, merged into one folder the game finds from its own place), and the desktop
# entry with its icon and AppStream metadata. CPack makes a .deb of the same.
set(RONDAFEL_APP_ID com.korvo.Rondafel)
# Installing and packaging take what the build of the game and its servers made; they do
# not first build every target (the tests and benchmarks too, one job at a time, in cpack).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(content_dest ${CMAKE_INSTALL_DATADIR}/rondafel/content)

install(TARGETS rondafel rondafel-gateway rondafel-devserver
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The engine and game library is private to the programs: it lives in a folder of its own.
# The window module beside it, where the game looks for it.
install(TARGETS rondafel_lib rondafel_window LIBRARY DESTINATION ${RONDAFEL_INSTALL_PRIVATE_LIBDIR}
  NAMELINK_SKIP)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${content_dest})
install(DIRECTORY ${RONDAFEL_GENERATED_CONTENT_DIR}/ DESTINATION ${content_dest})

install(FILES ${PROJECT_SOURCE_DIR}/packaging/${RONDAFEL_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${RONDAFEL_APP_ID}.metainfo.xml
  ${CMAKE_BINARY_DIR}/${RONDAFEL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${RONDAFEL_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${RONDAFEL_GENERATED_CONTENT_DIR}/Icons/rondafel.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME ${RONDAFEL_APP_ID}.png)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rondafel)
set(CPACK_PACKAGE_VENDOR Korvo)
set(CPACK_PACKAGE_CONTACT "Rondafel developers <rondafel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ram the other balls off the floating arena")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The library dependencies come from the binaries themselves (dpkg-shlibdeps); the font is
# found through fontconfig, DejaVu Sans first.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/src)
# The mixer and libcurl are loaded at run time, so the package names them (shlibdeps cannot
# see them).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libsdl2-mixer-2.0-0, libcurl4")
include(CPack)
