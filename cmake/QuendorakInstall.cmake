# Install rules, the exported CMake package and the pkg-config file.
include(CMakePackageConfigHelpers)

set(QUENDORAK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quendorak)

# Components as the Debian packages split them: lib (the shared libraries),
# dev (headers, CMake and pkg-config files, the unversioned links) and
# tools (the programs and what they bring).
install(TARGETS Quendorak QuendorakDiagnostics EXPORT QuendorakTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT lib NAMELINK_COMPONENT dev
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT lib
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES
    ${PROJECT_SOURCE_DIR}/include/quendorak/quendorak.h
    ${PROJECT_BINARY_DIR}/include/quendorak/quendorak_export.h
    ${PROJECT_SOURCE_DIR}/include/quendorak/diagnostics.h
    ${PROJECT_BINARY_DIR}/include/quendorak/quendorak_diagnostics_export.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quendorak COMPONENT dev)
install(EXPORT QuendorakTargets NAMESPACE Quendorak:: DESTINATION ${QUENDORAK_CMAKE_DIR} COMPONENT dev)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QuendorakConfig.cmake.in
    ${PROJECT_BINARY_DIR}/QuendorakConfig.cmake
    INSTALL_DESTINATION ${QUENDORAK_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuendorakConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES
    ${PROJECT_BINARY_DIR}/QuendorakConfig.cmake
    ${PROJECT_BINARY_DIR}/QuendorakConfigVersion.cmake
    DESTINATION ${QUENDORAK_CMAKE_DIR} COMPONENT dev)

# The .pc file finds its prefix from its own place, so a staged or relocated
# install works as well as one in the configured prefix.
set(QUENDORAK_PC_QT Qt${QT_MAJOR}Core)
file(RELATIVE_PATH QUENDORAK_PC_PREFIX
    /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${PROJECT_SOURCE_DIR}/cmake/quendorak.pc.in ${PROJECT_BINARY_DIR}/quendorak.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quendorak.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# Installed programs find the installed libraries from wherever the prefix
# is, without LD_LIBRARY_PATH.
if(APPLE)
    set(QUENDORAK_PROGRAM_RPATH "@loader_path/../${CMAKE_INSTALL_LIBDIR}")
else()
    set(QUENDORAK_PROGRAM_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
endif()
