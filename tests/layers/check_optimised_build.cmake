# Fails when the optimised build warns. GCC raises some of its warnings only
# when it optimises (at -O3 among them some that -O2 does not), so the test
# build, which does not, never sees them: this builds the release build of
# ./make.sh run (the modules, the platform and the front end, no tests) in a
# folder of the test build's own, never in the checkout's build folders, and
# fails on any warning.
# The build is warm after the first run: only what changed is compiled (and
# through ccache, when the test build uses it, a unit compiled before with
# these flags costs nothing). Every compile and link goes through
# keep_warnings.sh, which keeps what it said beside its output, so a unit that
# warned and is not compiled again still fails the check.
#   cmake -DSOURCE=dir -DBINARY=dir -DGENERATOR=Ninja -DLAUNCHER=ccache -DCC=cc -DCXX=c++ -P check_optimised_build.cmake
set(launcher "${CMAKE_CURRENT_LIST_DIR}/keep_warnings.sh")
if(LAUNCHER)
  list(APPEND launcher ${LAUNCHER})
endif()
set(compilers)
foreach(lang C CXX)
  list(APPEND compilers "-DCMAKE_${lang}_COMPILER_LAUNCHER=${launcher}"
       "-DCMAKE_${lang}_LINKER_LAUNCHER=${CMAKE_CURRENT_LIST_DIR}/keep_warnings.sh")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Release
                        -DCMAKE_C_COMPILER=${CC} -DCMAKE_CXX_COMPILER=${CXX} ${compilers} -DZT735_TESTS=OFF
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the optimised build cannot be configured:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX MATCHALL "[^\n]*(warning|error): [^\n]*" found "${out}")
# What the units and links of earlier runs said, which this run did not redo.
file(GLOB_RECURSE kept "${BINARY}/*.said")
foreach(f ${kept})
  file(READ "${f}" said)
  if(said MATCHES "(warning|error): ")
    file(RELATIVE_PATH name "${BINARY}" "${f}")
    string(REGEX MATCHALL "[^\n]*(warning|error): [^\n]*" lines "${said}")
    list(APPEND found "${name}:" ${lines})
  endif()
endforeach()
if(NOT rc EQUAL 0 OR found)
  string(JOIN "\n" found ${found})
  message(FATAL_ERROR "the optimised build warns (or fails):\n${found}\n\n${out}")
endif()
message(STATUS "the optimised build makes no warning")
