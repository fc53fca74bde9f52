# Compiles SOURCE, which must not compile, and checks that the compiler's
# message holds EXPECTED.
# Variables: COMPILER, SOURCE, INCLUDES (a list), EXPECTED.

set(args -std=c++20 -fsyntax-only)
foreach(dir IN LISTS INCLUDES)
  list(APPEND args "-I${dir}")
endforeach()
execute_process(
  COMMAND "${COMPILER}" ${args} "${SOURCE}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
if(status EQUAL 0)
  message(FATAL_ERROR "${SOURCE} compiled, but it must not")
endif()
string(FIND "${out}" "${EXPECTED}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the compiler's message does not say '${EXPECTED}':\n${out}")
endif()
