# Every text of the programs has its French: lupdate, run on the sources
# into a copy of the translation, finds nothing new and nothing left over.
file(COPY ${TS} DESTINATION ${WORK})
get_filename_component(name ${TS} NAME)
set(copy ${WORK}/${name})
execute_process(COMMAND ${LUPDATE} -silent -locations none -no-obsolete ${SOURCES} -ts ${copy}
    WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lupdate failed:\n${out}")
endif()
file(STRINGS ${copy} unfinished REGEX "type=\"unfinished\"")
file(READ ${copy} updated)
file(READ ${TS} kept)
if(unfinished OR NOT updated STREQUAL kept)
    message(FATAL_ERROR "${TS} is not up to date: run 'cmake --build <build folder> --target update-translations' and translate what it adds")
endif()
