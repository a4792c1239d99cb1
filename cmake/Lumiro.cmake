# One logic library (QtCore only, no widgets) and one window library per
# subsystem; both reuse a shared precompiled header of their family.

function(lumiro_logic_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_DEPS})
  target_precompile_headers(${name} REUSE_FROM lumiro_pch_logic)
endfunction()

function(lumiro_ui_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::PrintSupport ${ARG_DEPS})
  target_precompile_headers(${name} REUSE_FROM lumiro_pch_ui)
endfunction()

# A GoogleTest executable over logic libraries.
function(lumiro_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} lumiro_testsupport GTest::gtest GTest::gtest_main Qt6::Core)
  target_precompile_headers(${name} REUSE_FROM lumiro_pch_gtest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# A QtTest executable driving real windows offscreen.
function(lumiro_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} lumiro_testsupport Qt6::Test Qt6::Widgets Qt6::PrintSupport)
  target_precompile_headers(${name} REUSE_FROM lumiro_pch_ui)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
