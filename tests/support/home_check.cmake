# The home folder of the tests (HOME of every test of a test program).
#   cmake -DHOME_DIR=dir -DMODE=empty -P home_check.cmake   makes it an empty folder
#   cmake -DHOME_DIR=dir -DMODE=check -P home_check.cmake   fails, naming what it holds, unless it is empty
if(MODE STREQUAL "empty")
  file(REMOVE_RECURSE "${HOME_DIR}")
  file(MAKE_DIRECTORY "${HOME_DIR}")
  return()
endif()
file(GLOB_RECURSE found LIST_DIRECTORIES true RELATIVE "${HOME_DIR}" "${HOME_DIR}/*")
if(found)
  list(SORT found)
  list(JOIN found "\n  " shown)
  message(FATAL_ERROR "The tests wrote into their home folder ${HOME_DIR}, which stands for the home "
                      "folder of the person who runs them:\n  ${shown}")
endif()
