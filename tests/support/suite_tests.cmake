# Writes the CTest file of a test program whose cases run a suite to a process:
# one test per suite, named SUITE.* after its filter, instead of one per case.
# A quick case costs less than the start and the end of the sanitized process
# that would run it alone, so a suite of them runs in a fraction of the time;
# the output of a suite names each case, and a case that hangs is the last one
# it names (`[ RUN      ]`) when the suite is ended at its time limit.
#   cmake -DEXE=program -DOUT=file -DWORKDIR=dir [-DEXCLUDE=filter] -DENV=VAR=value -DENV_SET=VAR=set:value
#         -DFIXTURE=name -DCOST=n -DTIMEOUT=s -P suite_tests.cmake
# EXCLUDE: the cases (a gtest filter) that have tests of their own. ENV_SET: an ENVIRONMENT_MODIFICATION;
# FIXTURE: a fixture the tests require.
set(filter "*")
if(EXCLUDE)
  set(filter "*-${EXCLUDE}")
endif()
execute_process(COMMAND "${EXE}" --gtest_list_tests "--gtest_filter=${filter}" WORKING_DIRECTORY "${WORKDIR}"
                TIMEOUT 60 RESULT_VARIABLE rc OUTPUT_VARIABLE listing ERROR_VARIABLE error)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}):\n${listing}${error}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  # A suite's line ("Suite." or "Prefix/Suite/0.  # TypeParam = ...") is the one not indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    set(name "${suite}.*")
    set(suite_filter "${suite}.*")
    if(EXCLUDE)
      string(APPEND suite_filter "-${EXCLUDE}")
    endif()
    # Exit status 77 (tests/support/test_main.cpp): every case that ran was skipped.
    string(APPEND script
      "add_test([=[${name}]=] \"${EXE}\" [=[--gtest_filter=${suite_filter}]=])\n"
      "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY \"${WORKDIR}\" "
      "ENVIRONMENT [=[${ENV}]=] ENVIRONMENT_MODIFICATION [=[${ENV_SET}]=] FIXTURES_REQUIRED [=[${FIXTURE}]=] "
      "COST ${COST} TIMEOUT ${TIMEOUT} SKIP_RETURN_CODE 77)\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${script}")
