# One logic library (QtCore only, no widgets) and one window library per
# subsystem; each reuses a shared precompiled header of its family. Sources
# are found by folder: everything under src/<subsystem>/ except ui/ and gui/
# is logic, everything under ui/ is windows, and what draws without widgets
# (QtGui only: the report page layout) is under gui/, a library of its own
# that programs without windows link.

function(lumiro_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# lumiro_subsystem(<name> [DEPS <logic libs>] [UI_DEPS <ui libs>] [LIBS <external>])
# creates lumiro_<name> from src/<name>, lumiro_<name>_gui from
# src/<name>/gui when it exists, and lumiro_<name>_ui from src/<name>/ui
# when it exists (linking the gui library).
function(lumiro_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;UI_DEPS;LIBS" ${ARGN})
  set(dir "${PROJECT_SOURCE_DIR}/src/${name}")
  lumiro_sources(all "${dir}")
  set(logic "")
  set(gui "")
  foreach(f IN LISTS all)
    if(f MATCHES "/gui/")
      list(APPEND gui "${f}")
    elseif(NOT f MATCHES "/ui/")
      list(APPEND logic "${f}")
    endif()
  endforeach()
  add_library(lumiro_${name} STATIC ${logic})
  target_include_directories(lumiro_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(lumiro_${name} PUBLIC Qt6::Core ${ARG_DEPS} ${ARG_LIBS})
  target_precompile_headers(lumiro_${name} REUSE_FROM lumiro_pch_logic)

  set(gui_lib "")
  if(gui)
    set(gui_lib lumiro_${name}_gui)
    add_library(${gui_lib} STATIC ${gui})
    target_link_libraries(${gui_lib} PUBLIC lumiro_${name} Qt6::Gui)
    target_precompile_headers(${gui_lib} REUSE_FROM lumiro_pch_gui)
  endif()

  if(EXISTS "${dir}/ui")
    lumiro_sources(ui "${dir}/ui")
    add_library(lumiro_${name}_ui STATIC ${ui})
    target_link_libraries(lumiro_${name}_ui PUBLIC lumiro_${name} ${gui_lib} Qt6::Widgets Qt6::PrintSupport ${ARG_UI_DEPS})
    target_precompile_headers(lumiro_${name}_ui REUSE_FROM lumiro_pch_ui)
  endif()
endfunction()

# lumiro_subsystem_tests(<name> DEPS ...): tests/<name>/*.cpp become the
# GoogleTest executable test_<name>; tests/<name>/ui/*.cpp become
# test_<name>_ui, which drives real windows offscreen (QTest clicks and keys
# inside GoogleTest, with a QApplication made by the shared main).
function(lumiro_subsystem_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(dir "${PROJECT_SOURCE_DIR}/tests/${name}")
  file(GLOB logic CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  if(logic)
    add_executable(test_${name} ${logic})
    target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} lumiro_testsupport GTest::gtest GTest::gtest_main Qt6::Core)
    target_precompile_headers(test_${name} REUSE_FROM lumiro_pch_gtest)
    gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  file(GLOB ui CONFIGURE_DEPENDS "${dir}/ui/*.cpp" "${dir}/ui/*.h")
  if(ui)
    add_executable(test_${name}_ui ${ui})
    target_link_libraries(test_${name}_ui PRIVATE ${ARG_DEPS} lumiro_testsupport_ui GTest::gtest Qt6::Test Qt6::Widgets)
    target_precompile_headers(test_${name}_ui REUSE_FROM lumiro_pch_gtest_ui)
    gtest_discover_tests(test_${name}_ui DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
