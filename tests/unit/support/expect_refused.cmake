# Compiles SOURCE, which must not compile, and checks that the compiler's
# message holds each text of EXPECTED (a list).
# Variables: COMPILER, SOURCE, INCLUDES (a list), EXPECTED (a list).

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
foreach(text IN LISTS EXPECTED)
  string(FIND "${out}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the compiler's message does not say '${text}':\n${out}")
  endif()
endforeach()
