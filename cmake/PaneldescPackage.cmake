# The Debian packages made by `cpack -G DEB`: paneldesc holds the programs (and the shared layers when they are
# built shared); paneldesc-dev holds what building against the library takes.
set(CPACK_PACKAGE_NAME paneldesc)
set(CPACK_PACKAGE_VENDOR "The paneldesc authors")
set(CPACK_PACKAGE_CONTACT "The paneldesc authors <paneldesc@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "panel descriptions: a desktop program, its command-line companion and library")
set(CPACK_PACKAGE_DESCRIPTION
    "Panel is a small window whose blue panel is saved to a readable text file and rebuilt from it. panel-desc \
converts, checks and restores such descriptions from the command line.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME paneldesc)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION utils)
# The window draws its controls in these fonts, and falls back to others without them.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "fonts-wine, fonts-liberation2, fonts-sawarabi-gothic")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME paneldesc-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libicu-dev")
if(BUILD_SHARED_LIBS)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "paneldesc (= ${PROJECT_VERSION}), libicu-dev")
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_GENERATE_SHLIBS ON)
endif()
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "The library's headers, static libraries, CMake package and pkg-config file, for building against it.")
include(CPack)
