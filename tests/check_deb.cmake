# The Debian packages' contents: everything under /usr (never /usr/local),
# a copyright file in each, and in quendorak the programs, the MIME type
# (registered by shared-mime-info's own tool), the icon, the docs and
# examples, the French man pages and the VS Code extension.
# -DDEBS=DIR holds the .deb files; with -DCPACK_CONFIG=FILE they are first
# made there by cpack (without the dependency scan, which the fresh root of
# scripts/package.sh checks for real). STUDIO, FRENCH_MAN and VSIX say what the build has.
cmake_minimum_required(VERSION 3.16)
if(CPACK_CONFIG)
    file(REMOVE_RECURSE ${DEBS})
    execute_process(COMMAND ${CPACK} -G DEB --config ${CPACK_CONFIG} -B ${DEBS} -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF
        OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "cpack -G DEB failed:\n${out}")
    endif()
endif()

set(lib_files usr/share/doc/libquendorak1/copyright)
set(dev_files usr/include/quendorak/quendorak.h usr/share/doc/libquendorak-dev/copyright)
set(tools_files usr/bin/quendorak usr/bin/quendorak-lsp usr/share/doc/quendorak/copyright
    usr/share/doc/quendorak/README.md usr/share/doc/quendorak/docs/fr/guide.md
    usr/share/doc/quendorak/docs/images/studio.png usr/share/doc/quendorak/examples/bonjour.txt
    usr/share/doc/quendorak/examples/host/main.cpp usr/share/man/man1/quendorak.1
    usr/share/mime/packages/quendorak.xml)
if(STUDIO)
    list(APPEND tools_files usr/bin/quendorak-studio usr/share/applications/quendorak-studio.desktop
        usr/share/icons/hicolor/scalable/apps/quendorak-studio.svg)
endif()
if(FRENCH_MAN)
    list(APPEND tools_files usr/share/man/fr/man1/quendorak.1 usr/share/man/fr/man1/quendorak-lsp.1)
    if(STUDIO)
        list(APPEND tools_files usr/share/man/fr/man1/quendorak-studio.1)
    endif()
endif()
if(VSIX)
    list(APPEND tools_files usr/share/quendorak/quendorak.vsix)
endif()

foreach(package lib:libquendorak1 dev:libquendorak-dev tools:quendorak)
    string(REPLACE ":" ";" package ${package})
    list(GET package 0 component)
    list(GET package 1 name)
    file(GLOB deb ${DEBS}/${name}_*.deb)
    if(NOT deb)
        message(FATAL_ERROR "no ${name} package in ${DEBS}")
    endif()
    execute_process(COMMAND ${DPKG_DEB} --contents ${deb} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "dpkg-deb cannot read ${deb}")
    endif()
    string(REGEX MATCHALL " \\./[^ \n]*" paths "${listing}")
    foreach(path IN LISTS paths)
        if(NOT path MATCHES "^ \\./(usr/.*)?$" OR path MATCHES "^ \\./usr/local/")
            message(FATAL_ERROR "${name} installs${path}, outside /usr")
        endif()
    endforeach()
    foreach(wanted IN LISTS ${component}_files)
        string(FIND "${listing}" " ./${wanted}\n" at)
        if(at LESS 0)
            message(FATAL_ERROR "${name} lacks /${wanted}:\n${listing}")
        endif()
    endforeach()
endforeach()

# The files themselves, unpacked.
set(root ${DEBS}/root)
file(REMOVE_RECURSE ${root})
file(GLOB debs ${DEBS}/*.deb)
foreach(deb IN LISTS debs)
    execute_process(COMMAND ${DPKG_DEB} --extract ${deb} ${root} RESULT_VARIABLE rc)
endforeach()
file(READ ${root}/usr/share/doc/quendorak/copyright copyright)
foreach(wanted "Upstream-Name: Quendorak" "Copyright: 2026 Quendorak contributors" "License: Expat"
        " Permission is hereby granted" " .\n The above copyright notice")
    string(FIND "${copyright}" "${wanted}" at)
    if(at LESS 0)
        message(FATAL_ERROR "the copyright file lacks '${wanted}':\n${copyright}")
    endif()
endforeach()
if(NOT UPDATE_MIME_DATABASE AND "$ENV{CI}" STREQUAL "true")
    message(FATAL_ERROR "update-mime-database not found (apt-get install shared-mime-info)")
elseif(UPDATE_MIME_DATABASE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${root}/usr/share XDG_DATA_DIRS=${root}/usr/share
            ${UPDATE_MIME_DATABASE} ${root}/usr/share/mime ERROR_VARIABLE err RESULT_VARIABLE rc)
    file(READ ${root}/usr/share/mime/globs2 globs)
    if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT globs MATCHES "text/x-quendorak:\\*\\.qdk"
            OR NOT globs MATCHES "text/x-quendorak:\\*\\.algo")
        message(FATAL_ERROR "shared-mime-info does not take the MIME type (${rc}):\n${err}\n${globs}")
    endif()
endif()
if(STUDIO)
    file(READ ${root}/usr/share/applications/quendorak-studio.desktop desktop)
    if(NOT desktop MATCHES "\nMimeType=text/x-quendorak;\n" OR NOT desktop MATCHES "\nIcon=quendorak-studio\n")
        message(FATAL_ERROR "the desktop file does not name the MIME type and the icon:\n${desktop}")
    endif()
endif()
