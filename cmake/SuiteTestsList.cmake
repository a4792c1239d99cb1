# Writes the ctest entries of a GoogleTest program, one per test suite (see
# SuiteTests.cmake).
#   cmake -DPROGRAM=<program> -DNAME=<name> -DWORKING_DIRECTORY=<folder> -DOUTPUT=<file> -P SuiteTestsList.cmake
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKING_DIRECTORY}"
                TIMEOUT 60
                OUTPUT_VARIABLE listed
                ERROR_VARIABLE errors
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}): ${errors}")
endif()

# A suite's line is its name and a dot, unindented ("Engines/Suite." for the
# suites on both engines); its tests' lines are indented.
string(REPLACE ";" "" listed "${listed}")
string(REPLACE "\n" ";" lines "${listed}")
set(script "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.( *#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    set(test "${NAME}/${suite}")
    string(APPEND script "add_test([==[${test}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n")
    set(labels "")
    if(suite MATCHES "Crash$")
      set(labels LABELS stress)
    endif()
    string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] "
                         "ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen;LUMIRO_CHECK_HOLD_ORDER=1]==] ${labels})\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${script}")
