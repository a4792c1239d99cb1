# Warnings, and the build accelerators that are present on the machine.
add_compile_options(-Wall -Wextra -Winvalid-pch)
if(CMAKE_UNITY_BUILD)
  # In a unity batch every source but the first is an included file, where
  # GCC warns about types of anonymous namespaces used by other types.
  add_compile_options(-Wno-subobject-linkage)
endif()

# ccache, unless a launcher of its own was given.
find_program(LUMIRO_CCACHE ccache)
if(LUMIRO_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${LUMIRO_CCACHE})
endif()

find_program(LUMIRO_MOLD mold)
if(LUMIRO_MOLD)
  add_link_options(-fuse-ld=mold)
endif()
