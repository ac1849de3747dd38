# Fails when the optimised build warns. GCC raises some of its warnings only
# when it optimises (at -O3 among them some that -O2 does not), so the test
# build, which does not, never sees them: this builds the release build of
# ./make.sh run (the modules, the platform and the front end, no tests) in
# its folder, every unit anew, and fails on any warning. Through the test
# build's compiler launcher (ccache), a unit compiled before with these
# flags costs nothing, and its warnings are shown again.
#   cmake -DSOURCE=dir -DBINARY=dir -DGENERATOR=Ninja -DLAUNCHER=ccache -DCC=cc -DCXX=c++ -P check_optimised_build.cmake
set(launcher)
if(LAUNCHER)
  set(launcher -DCMAKE_C_COMPILER_LAUNCHER=${LAUNCHER} -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Release
                        -DCMAKE_C_COMPILER=${CC} -DCMAKE_CXX_COMPILER=${CXX} ${launcher} -DZT735_TESTS=OFF
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the optimised build cannot be configured:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --clean-first
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX MATCHALL "[^\n]*(warning|error): [^\n]*" found "${out}")
if(NOT rc EQUAL 0 OR found)
  string(JOIN "\n" found ${found})
  message(FATAL_ERROR "the optimised build warns (or fails):\n${found}\n\n${out}")
endif()
message(STATUS "the optimised build makes no warning")
