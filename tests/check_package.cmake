# Configures, builds and runs the example host against an installed
# package, and compares its output with the expected C text.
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
execute_process(COMMAND ${host} ${INPUT} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the example host failed: ${rc}")
endif()
file(READ ${EXPECTED} expected)
if(NOT out STREQUAL expected)
    message(FATAL_ERROR "unexpected output:\n${out}\nexpected:\n${expected}")
endif()
