# The long-function test on sources of its own: every function body over the
# limit is found, whatever stands before its brace, and no data or function
# within the limit is.
#   cmake -DTOOL=function_length -DWORK=dir -P check_function_length.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/src)
# Each function below is 101 lines long, each in within.cpp 100 (and the table 101).
string(REPEAT "  n += 1;\n" 97 f97)
string(REPEAT "  n += 1;\n" 98 f98)
string(REPEAT "    1,\n" 99 rows)

file(WRITE ${WORK}/src/operators.cpp
  "struct A { int n; };\n"
  "bool operator==(const A& a, const A& b) {\n  int n = a.n;\n${f97}  return n == b.n;\n}\n"
  "struct B {\n  B& operator=(const B&) {\n    int n = 0;\n${f97}    return *this;\n  }\n};\n")
file(WRITE ${WORK}/src/lambdas.cpp
  "namespace {\n"
  "const auto kCount = [](int n) {\n${f98}  return n;\n};\n"
  "struct Row { int id; int (*run)(int); };\n"
  "const Row kRows[] = {\n    {1, [](int n) {\n${f98}       return n;\n     }},\n};\n"
  "}  // namespace\n")
file(WRITE ${WORK}/src/within.cpp
  "int Short(int n) {\n${f98}}\n"
  "const int kTable[] = {\n${rows}};\n"
  "auto kShort = [](int n) {\n${f98}};\n")
file(WRITE ${WORK}/known.txt "")

execute_process(COMMAND ${TOOL} ${WORK} 100 ${WORK}/known.txt src OUTPUT_VARIABLE out RESULT_VARIABLE rc)
set(expected
  "src/lambdas.cpp:2: kCount is 101 lines\n"
  "src/lambdas.cpp:105: kRows/lambda is 101 lines\n"
  "src/operators.cpp:2: operator== is 101 lines\n"
  "src/operators.cpp:104: operator= is 101 lines\n"
  "4 function(s) over 100 lines that are not known\n")
string(JOIN "" expected ${expected})
if(NOT rc EQUAL 1 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "status ${rc}, found:\n${out}\nexpected:\n${expected}")
endif()
message(STATUS "found:\n${out}")
