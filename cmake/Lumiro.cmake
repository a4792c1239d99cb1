# One logic library (QtCore only, no widgets) and one window library per
# subsystem; each reuses a shared precompiled header of its family. Sources
# are found by folder: everything under src/<subsystem>/ except ui/ and gui/
# is logic, everything under ui/ is windows, and what draws without widgets
# (QtGui only: the report page layout) is under gui/, a library of its own
# that programs without windows link.

# lumiro_test_code(<target>...): targets made of test code only (test
# programs, their support libraries and workers) are compiled without
# optimisation, which takes a fraction of the compiler's time; the libraries
# they test keep the build type's own. Each is compiled as one unity source:
# the parsing of the headers and the code of the inline functions they share
# is then done once per program instead of once per batch, nearly half the
# compiler's time for a test program of a few batches. A precompiled header serves only
# targets of its own optimisation: the hosts of the test programs' headers
# are test code too, and the workers, test code over the libraries' logic
# family, go without one.
function(lumiro_test_code)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE -O0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE 0)
  endforeach()
endfunction()

# lumiro_moc_where_needed(<folder>): the targets of <folder> and of the
# folders under it run moc only when one of their sources declares a Qt
# object (Q_OBJECT and its kin). Elsewhere moc has nothing to do, yet its
# step would run and its empty output be compiled, over the target's
# precompiled header, for each program.
function(lumiro_moc_where_needed folder)
  get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    get_target_property(type ${target} TYPE)
    if(NOT automoc OR type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(declares FALSE)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}")
      if(source MATCHES "\\.(cpp|h)$" AND EXISTS "${source}")
        file(STRINGS "${source}" found REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA" LIMIT_COUNT 1)
        if(found)
          set(declares TRUE)
          break()
        endif()
      endif()
    endforeach()
    if(NOT declares)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
  get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    lumiro_moc_where_needed("${subfolder}")
  endforeach()
endfunction()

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
# Each test suite is a ctest entry (SuiteTests.cmake).
function(lumiro_subsystem_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(dir "${PROJECT_SOURCE_DIR}/tests/${name}")
  file(GLOB logic CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  if(logic)
    add_executable(test_${name} ${logic})
    target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} lumiro_testsupport GTest::gtest GTest::gtest_main Qt6::Core)
    target_precompile_headers(test_${name} REUSE_FROM lumiro_pch_gtest)
    lumiro_test_code(test_${name})
    lumiro_suite_tests(test_${name})
  endif()
  file(GLOB ui CONFIGURE_DEPENDS "${dir}/ui/*.cpp" "${dir}/ui/*.h")
  if(ui)
    add_executable(test_${name}_ui ${ui})
    target_link_libraries(test_${name}_ui PRIVATE ${ARG_DEPS} lumiro_testsupport_ui GTest::gtest Qt6::Test Qt6::Widgets)
    target_precompile_headers(test_${name}_ui REUSE_FROM lumiro_pch_gtest_ui)
    lumiro_test_code(test_${name}_ui)
    lumiro_suite_tests(test_${name}_ui)
  endif()
endfunction()
