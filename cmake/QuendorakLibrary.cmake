# The set-up every shared library of the project has: an export header
# under include/quendorak/, hidden visibility, the version number, and on
# Linux a version script that also keeps the weak template instances of the
# standard library out of the symbol table.
#
#   quendorak_shared_library(<target> BASE_NAME <base> EXPORT_NAME <name> SOURCES <files>...)
include(GenerateExportHeader)

function(quendorak_shared_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "BASE_NAME;EXPORT_NAME" "SOURCES")
    add_library(${target} SHARED ${arg_SOURCES})
    add_library(Quendorak::${arg_EXPORT_NAME} ALIAS ${target})
    generate_export_header(${target}
        BASE_NAME ${arg_BASE_NAME}
        EXPORT_FILE_NAME ${PROJECT_BINARY_DIR}/include/quendorak/${arg_BASE_NAME}_export.h)
    set_target_properties(${target} PROPERTIES
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR}
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        EXPORT_NAME ${arg_EXPORT_NAME})
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        target_link_options(${target} PRIVATE -Wl,--version-script=${CMAKE_CURRENT_SOURCE_DIR}/exports.map)
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/exports.map)
    endif()
    target_include_directories(${target} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
        $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    target_link_libraries(${target} PUBLIC Qt${QT_MAJOR}::Core)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_KEYWORDS)
endfunction()

# An internal static library that goes into the shared ones: compiled as
# they are (position-independent, hidden).
function(quendorak_internal_library target)
    add_library(${target} STATIC ${ARGN})
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_KEYWORDS)
endfunction()
