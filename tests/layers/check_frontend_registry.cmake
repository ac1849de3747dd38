# Fails when a source of the front end names the print system's own registry
# layout: its printers key or the value of a printer's key that keeps the
# printer's default DEVMODE. The front end reaches them through the
# platform's calls only, so that the layout has one owner.
#   cmake -DFOLDER=tools/zt735 -P check_frontend_registry.cmake
file(GLOB_RECURSE sources ${FOLDER}/*.cpp ${FOLDER}/*.h)
set(found)
set(checked 0)
foreach(source ${sources})
  file(READ ${source} text)
  math(EXPR checked "${checked} + 1")
  string(REGEX MATCH "Print[\\\\/]+Printers|[Dd]efault [Dd]ev[Mm]ode" hit "${text}")
  if(hit)
    list(APPEND found "${source} (${hit})")
  endif()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no source of the front end was found in ${FOLDER}")
endif()
if(found)
  message(FATAL_ERROR "sources of the front end name the print system's registry: ${found}")
endif()
message(STATUS "${FOLDER}: none of the ${checked} sources names the print system's registry")
