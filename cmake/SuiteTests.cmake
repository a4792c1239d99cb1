# lumiro_suite_tests(<target>): the GoogleTest program <target> becomes one
# ctest entry per test suite, "<name>/<suite>" (<name> is the target without
# "test_"), which runs the suite's tests in one process: a process start
# (the Qt libraries' loading and relocation, the window tests' application)
# costs about as much as a short test. The suites are listed from the program
# when ctest runs after it was built, as gtest_discover_tests does in its
# PRE_TEST mode. Suites named *Crash kill programs of their own at random
# moments: they also carry the label "stress", under which
# `scripts/run-tests.sh stress` runs them with their full number of kills.
function(lumiro_suite_tests target)
  string(REGEX REPLACE "^test_" "" name "${target}")
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(EXISTS \"$<TARGET_FILE:${target}>\")
  if(NOT EXISTS \"${list_file}\" OR NOT \"${list_file}\" IS_NEWER_THAN \"$<TARGET_FILE:${target}>\"
     OR NOT \"${list_file}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
    execute_process(COMMAND \"${CMAKE_COMMAND}\" -DPROGRAM=$<TARGET_FILE:${target}> -DNAME=${name}
                            -DWORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR} -DOUTPUT=${list_file}
                            -P \"${PROJECT_SOURCE_DIR}/cmake/SuiteTestsList.cmake\"
                    RESULT_VARIABLE listed)
    if(NOT listed EQUAL 0)
      message(FATAL_ERROR \"the suites of ${target} could not be listed\")
    endif()
  endif()
  include(\"${list_file}\")
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
