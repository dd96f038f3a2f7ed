# Renders PAGE with man -l: no warnings from the formatter, and the sections
# that the help leaves out are there.
execute_process(COMMAND ${MAN} --warnings -E UTF-8 -l -Tutf8 -Z ${PAGE}
    OUTPUT_QUIET ERROR_VARIABLE warnings RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man -l ${PAGE} failed (${rc}):\n${warnings}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 ${MAN} -P cat -l ${PAGE}
    OUTPUT_VARIABLE text RESULT_VARIABLE rc)
foreach(expected ${EXPECTED})
    string(FIND "${text}" "${expected}" at)
    if(at LESS 0)
        message(FATAL_ERROR "${PAGE} lacks '${expected}':\n${text}")
    endif()
endforeach()
