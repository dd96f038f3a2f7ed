# Debian packages, one per component, as Debian names them:
#   libquendorak1      the shared libraries (shlibs file, ldconfig trigger)
#   libquendorak-dev   headers, CMake package, pkg-config file
#   quendorak          the programs, the console runtime, man pages, completion
# Build them with: cmake --build build && (cd build && cpack -G DEB)
set(CPACK_PACKAGE_NAME quendorak)
set(CPACK_PACKAGE_VENDOR "Quendorak")
set(CPACK_PACKAGE_CONTACT "Quendorak developers <quendorak@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/quendorak/quendorak")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
# Debian packages go under /usr whatever the build's prefix (a default build
# installs into /usr/local, which packages never use); other generators keep
# the build's prefix. The file is read by cpack for each generator.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/QuendorakCPackOptions.cmake)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL lib dev tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_DEV_DEPENDS lib)
set(CPACK_COMPONENT_TOOLS_DEPENDS lib)

set(CPACK_DEBIAN_LIB_PACKAGE_NAME libquendorak${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_LIB_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_LIB_DESCRIPTION "Converts French-keyword pseudo-code to C: shared libraries
The converter library (myQuendorakClass::conversion) and the diagnostics
library that finds what would break the C.")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libquendorak-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
if(QT_MAJOR EQUAL 5)
    set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "qtbase5-dev")
else()
    set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "qt6-base-dev")
endif()
set(CPACK_COMPONENT_DEV_DESCRIPTION "Converts French-keyword pseudo-code to C: development files
Headers, the CMake package (find_package(Quendorak)) and the pkg-config
file for programs that embed the converter.")
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME quendorak)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
# Qt's own texts (buttons, file dialogs) in the user's language, for the studio.
if(QT_MAJOR EQUAL 5)
    set(CPACK_DEBIAN_TOOLS_PACKAGE_RECOMMENDS "gcc | clang, qttranslations5-l10n")
else()
    set(CPACK_DEBIAN_TOOLS_PACKAGE_RECOMMENDS "gcc | clang, qt6-translations-l10n")
endif()
# The studio cannot open a window without a platform plugin, which Qt 6's
# GUI library only recommends.
if(TARGET quendorak-studio AND QT_MAJOR EQUAL 6)
    set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "qt6-qpa-plugins")
endif()
set(CPACK_COMPONENT_TOOLS_DESCRIPTION "Converts French-keyword pseudo-code to C, and runs it
The quendorak command converts, compiles and runs programs written in the
French-keyword pseudo-language, with its own console runtime for Linux and
for Windows tool chains. Quendorak Studio, the desktop editor, opens the
.qdk and .algo files; quendorak-lsp is their language server. The French
guide, the examples and the VS Code extension come along.")

# Dependencies from the binaries; the build's own libraries are found in the
# build tree.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/src ${PROJECT_BINARY_DIR}/diagnostics)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

include(cmake/QuendorakPackageDocs.cmake)
include(CPack)
