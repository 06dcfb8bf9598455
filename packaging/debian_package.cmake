# The Debian package made by CPack (`cpack -G DEB` in the build folder): the "game" component only,
# installed under /usr, its library dependencies found by dpkg-shlibdeps from the program itself.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${QUORRIN_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${QUORRIN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-player split-screen teapot duel")
# The long description, wrapped as a Debian control file wants it.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Two glazed teapots stand on a tiled floor. Each of two players steers one of"
  "them from the same keyboard and fires a small ball from it; a ball that comes"
  "close enough to the other teapot wins the round. Each player sees the duel"
  "from behind their own teapot in one half of the window."
  "."
  "The game draws with OpenGL 1.1; Mesa's software renderer is enough, no"
  "graphics card is needed.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Only the "game" component goes in: whatever else the build may install stays out of the package.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};game;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_NAME quorrin)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
if(QUORRIN_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUORRIN_HOMEPAGE}")
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, but needed at run time: the message boxes' sans font (found through fontconfig),
# libGL.so.1 with Mesa's GLX, which SDL loads by name to make the OpenGL context, and Mesa's drivers, whose
# software renderer is the fallback without a graphics card.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libglx-mesa0, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
