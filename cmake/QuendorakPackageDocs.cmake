# What each Debian package carries in /usr/share/doc/PACKAGE/: the
# copyright file (the licence in Debian's machine-readable form, made from
# LICENSE), and for quendorak the README, the French guide and the examples,
# laid out as in the sources so that the README's paths and picture hold.
# Included by QuendorakPackaging.cmake, after the package names are set.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" copyright_line "${license_text}")
set(copyright_holders "${CMAKE_MATCH_1}")
string(FIND "${license_text}" "Permission is hereby granted" permission_at)
string(SUBSTRING "${license_text}" ${permission_at} -1 license_body)
string(STRIP "${license_body}" license_body)
string(REPLACE "\n\n" "\n.\n" license_body "${license_body}")
string(REPLACE "\n" "\n " license_body "${license_body}")
set(copyright_file ${PROJECT_BINARY_DIR}/copyright)
file(WRITE ${copyright_file}.new
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Upstream-Contact: ${CPACK_PACKAGE_CONTACT}
Source: ${CPACK_PACKAGE_HOMEPAGE_URL}

Files: *
Copyright: ${copyright_holders}
License: Expat
 ${license_body}
")
configure_file(${copyright_file}.new ${copyright_file} COPYONLY)

foreach(component lib dev tools)
    string(TOUPPER ${component} upper)
    install(FILES ${copyright_file}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME} COMPONENT ${component})
endforeach()

set(quendorak_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_TOOLS_PACKAGE_NAME})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${quendorak_docdir} COMPONENT tools)
install(FILES ${PROJECT_SOURCE_DIR}/docs/fr/guide.md DESTINATION ${quendorak_docdir}/docs/fr COMPONENT tools)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/images DESTINATION ${quendorak_docdir}/docs COMPONENT tools)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples DESTINATION ${quendorak_docdir} COMPONENT tools)
