# Configures, builds and runs the example host against an installed
# package: its C text must be the expected one, with no diagnostics, and a
# text with a mistake must be diagnosed through the installed library.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -G ${GENERATOR}
        -DCMAKE_PREFIX_PATH=${PREFIX}
        -DQt${QT_MAJOR}_DIR=${QT_DIR}
        -DCMAKE_BUILD_TYPE=Release
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configuring the example host failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "building the example host failed")
endif()
find_program(host NAMES quendorak-host PATHS ${BUILD} NO_DEFAULT_PATH REQUIRED)
execute_process(COMMAND ${host} ${INPUT} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the example host failed: ${rc}")
endif()
file(READ ${EXPECTED} expected)
if(NOT out STREQUAL expected)
    message(FATAL_ERROR "unexpected output:\n${out}\nexpected:\n${expected}")
endif()
if(NOT err STREQUAL "")
    message(FATAL_ERROR "unexpected diagnostics:\n${err}")
endif()
execute_process(COMMAND ${host} ${WARNS} OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT err MATCHES "^2:5: keyword-suffix: ")
    message(FATAL_ERROR "the example host did not diagnose ${WARNS} (${rc}):\n${err}")
endif()

# The installed program finds the installed libraries by itself.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${PREFIX}/bin/quendorak ${INPUT}
    OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "the installed quendorak did not convert ${INPUT} (${rc})")
endif()

# The console runtime, for tool chains of one's own.
foreach(file windows/conio.c posix/conio.c posix/windows.h)
    if(NOT EXISTS ${PREFIX}/share/quendorak/runtime/${file})
        message(FATAL_ERROR "the runtime's ${file} is not installed")
    endif()
endforeach()

# The same host built from the pkg-config file alone.
find_program(PKG_CONFIG NAMES pkg-config)
if(NOT PKG_CONFIG)
    message(STATUS "pkg-config not found; its check is skipped")
    return()
endif()
file(GLOB_RECURSE pc_files ${PREFIX}/*/quendorak.pc)
list(GET pc_files 0 pc_file)
get_filename_component(pc_dir ${pc_file} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} "${pc_dir}")
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs quendorak
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know quendorak")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
execute_process(COMMAND ${CXX} -std=c++17 -fPIC ${SOURCE}/main.cpp ${flags} -o ${BUILD}/host-pc RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "building the example host with pkg-config flags failed: ${flags}")
endif()
string(REGEX MATCH "-L[^;]+" libdir_flag "${flags}")
string(SUBSTRING "${libdir_flag}" 2 -1 libdir)
set(ENV{LD_LIBRARY_PATH} "${libdir}")
execute_process(COMMAND ${BUILD}/host-pc ${INPUT} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "the pkg-config-built host gave wrong output (${rc})")
endif()
