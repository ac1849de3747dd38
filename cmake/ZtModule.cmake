# Helpers shared by the module folders.

# zt_driver_module(NAME CORE) builds the shared object NAME (for example
# ZT735UI1.DLL) from the static library CORE. Module code is compiled with
# hidden visibility and bound to itself, so two modules that carry their own
# copy of the same code never call into each other's copy. The linker version
# script cmake/exports/NAME.map names every symbol the module exports; all
# others stay inside it.
function(zt_driver_module target core filename)
  set(map ${CMAKE_SOURCE_DIR}/cmake/exports/${target}.map)
  add_library(${target} SHARED ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${core}>" zt735plat)
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic -Wl,--version-script=${map})
  set_target_properties(${target} PROPERTIES LINK_DEPENDS ${map})
  # clang's sanitizer runtime lives in the program, so a fuzz build leaves its symbols open.
  if(NOT ZT735_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME ${filename})
endfunction()

function(zt_hidden target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()
