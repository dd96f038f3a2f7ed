# Read by cpack for each generator (CPACK_PROJECT_CONFIG_FILE).
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    # Each package's description starts with its own summary line; the
    # project's would be put above it.
    unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
endif()
