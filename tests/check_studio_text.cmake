# quendorak-studio --help (in French) and --version with no display at all:
# no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM, as over ssh.
set(no_display --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM)
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${no_display} LANGUAGE=fr ${STUDIO} --help
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^Utilisation : [^\n]*quendorak-studio \\[options\\] \\[FILE\\.\\.\\.\\]\n"
        OR NOT out MATCHES "--encoding <NAME>")
    message(FATAL_ERROR "quendorak-studio --help without a display failed (${rc}):\n${out}${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${no_display} ${STUDIO} --version
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "quendorak-studio ${VERSION}\n")
    message(FATAL_ERROR "quendorak-studio --version without a display failed (${rc}):\n${out}${err}")
endif()
# A wrong option gets its usage message, and no option a sentence about the
# display, both without Qt's abort.
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${no_display} ${STUDIO} --bogus
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 1 OR NOT err MATCHES "bogus")
    message(FATAL_ERROR "quendorak-studio --bogus without a display (${rc}):\n${out}${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${no_display} ${STUDIO}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 1 OR NOT err MATCHES "no display")
    message(FATAL_ERROR "quendorak-studio without a display (${rc}):\n${out}${err}")
endif()
