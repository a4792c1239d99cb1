# Every header of src/ compiled on its own: a source of its own includes only
# the header, so a header that builds only after another was included (which
# a unity batch or a source's include order hides) fails here.
#
# The target lumiro_header_check runs the check; it is outside the default
# build and the test HeadersStandAlone builds it (ninja goes on after a
# failure, so that every such header is listed). Each header is checked for
# syntax only, by clang, over a precompiled header of its family (the Qt and
# standard headers of lumiro_pch_logic or lumiro_pch_ui, with their template
# instantiations made once): no project header is in it, so a project header
# that needs another included before it still fails. Clang rather than the
# build's compiler: a GCC precompiled header leaves every template it needs
# to be instantiated again in each source, seconds per header, where clang's
# costs a tenth. A header is checked again only when it or a file it includes
# changed.

find_program(LUMIRO_CLANGXX NAMES clang++ clang++-14 DOC "clang, for the check that each header compiles alone")

set(check_dir "${PROJECT_BINARY_DIR}/header_check")

if(NOT LUMIRO_CLANGXX)
  # The check that cannot run fails, rather than pass without checking.
  file(WRITE "${check_dir}/missing.cmake"
       "message(FATAL_ERROR \"clang++ was not found: install clang (scripts/install-deps.sh) \"\n"
       "                    \"or configure with -DLUMIRO_HEADER_CHECK=OFF\")\n")
  add_test(NAME HeadersStandAlone COMMAND "${CMAKE_COMMAND}" -P "${check_dir}/missing.cmake")
  return()
endif()

file(GLOB_RECURSE lumiro_checked_headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/*.h")

foreach(family logic ui)
  set(host lumiro_pch_${family})
  set(defs "$<TARGET_PROPERTY:${host},COMPILE_DEFINITIONS>")
  # The system's own folder stays last, where the compiler has it.
  set(incs "$<REMOVE_DUPLICATES:$<FILTER:$<TARGET_PROPERTY:${host},INCLUDE_DIRECTORIES>,EXCLUDE,^/usr/include/?$>>")
  set(flags_${family}
      -std=c++20 -w
      "$<$<BOOL:${defs}>:-D$<JOIN:${defs},$<SEMICOLON>-D>>"
      -I${PROJECT_SOURCE_DIR}/src -I${PROJECT_BINARY_DIR}/generated
      "$<$<BOOL:${incs}>:-isystem$<JOIN:${incs},$<SEMICOLON>-isystem>>")

  get_target_property(family_headers ${host} PRECOMPILE_HEADERS)
  set(content "")
  foreach(h IN LISTS family_headers)
    string(APPEND content "#include ${h}\n")
  endforeach()
  set(pch_header "${check_dir}/${family}.hxx")
  set(pch_${family} "${check_dir}/${family}.pch")
  file(CONFIGURE OUTPUT "${pch_header}" CONTENT "${content}")
  add_custom_command(
    OUTPUT "${pch_${family}}"
    COMMAND "${LUMIRO_CLANGXX}" ${flags_${family}} -x c++-header -fpch-instantiate-templates "${pch_header}"
            -o "${pch_${family}}" -MD -MF "${pch_${family}}.d" -MT "${pch_${family}}"
    DEPENDS "${pch_header}"
    DEPFILE "${pch_${family}}.d"
    COMMENT "Precompiled header of the ${family} headers' check"
    COMMAND_EXPAND_LISTS VERBATIM)
endforeach()

set(stamps "")
foreach(header IN LISTS lumiro_checked_headers)
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/src" "${header}")
  if(rel MATCHES "(^|/)ui/" OR rel MATCHES "^app/")
    set(family ui)
  else()
    set(family logic)
  endif()
  set(source "${check_dir}/${rel}.cpp")
  set(stamp "${check_dir}/${rel}.ok")
  file(CONFIGURE OUTPUT "${source}" CONTENT "#include \"${rel}\"\n")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND "${LUMIRO_CLANGXX}" ${flags_${family}} -fsyntax-only -include-pch "${pch_${family}}" "${source}"
            -MD -MF "${stamp}.d" -MT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS "${source}" "${pch_${family}}"
    DEPFILE "${stamp}.d"
    COMMENT "Header ${rel} alone"
    COMMAND_EXPAND_LISTS VERBATIM)
  list(APPEND stamps "${stamp}")
endforeach()
add_custom_target(lumiro_header_check DEPENDS ${stamps})
# Headers include the text ids, which the build writes from the text table.
add_dependencies(lumiro_header_check lumiro_text_ids)

set(keep_going "")
if(CMAKE_GENERATOR MATCHES "Ninja")
  set(keep_going -- -k 0)
endif()
add_test(NAME HeadersStandAlone
         COMMAND "${CMAKE_COMMAND}" --build "${PROJECT_BINARY_DIR}" --target lumiro_header_check ${keep_going})
