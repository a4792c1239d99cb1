# Runs cmake/TextIds.cmake on the small table beside this file and compares
# the header written with the expected one.
#   cmake -DGENERATOR=<TextIds.cmake> -DOUTPUT_DIR=<dir> -P check.cmake
get_filename_component(here "${CMAKE_CURRENT_LIST_FILE}" DIRECTORY)
execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DTEXTS=${here}/texts.tsv" "-DOUTPUT=${OUTPUT_DIR}/TextIds.h" -P "${GENERATOR}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${status}")
endif()
file(READ "${OUTPUT_DIR}/TextIds.h" written)
file(READ "${here}/TextIds.h.expected" expected)
if(NOT written STREQUAL expected)
  message(FATAL_ERROR "the header differs from TextIds.h.expected:\n${written}")
endif()
