# Writes OUT, a header with the build id of the user-interface code: a hash of
# every source of the settings model and of the user-interface module, so
# that two builds of the same sources carry the same id and a changed source
# gives another. The header is rewritten only when the id changes.
# Usage: cmake -DSRC=<source folder> -DOUT=<header> -P UiBuildId.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SRC} ${SRC}/settings/* ${SRC}/ui/*)
list(SORT files)
set(all "")
foreach(f IN LISTS files)
  if(f MATCHES "\\.(cpp|h)$")
    file(SHA256 ${SRC}/${f} hash)
    string(APPEND all "${f} ${hash}\n")
  endif()
endforeach()
string(SHA256 id "${all}")
string(SUBSTRING "${id}" 0 32 id)
set(text "// Made by cmake/UiBuildId.cmake from the sources of settings/ and ui/.\n#pragma once\n#define ZT735_UI_BUILD_ID \"${id}\"\n")
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
