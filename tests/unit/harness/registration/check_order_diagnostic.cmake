# Compiles SOURCE, a registry with two names out of order, and checks that the
# compiler refuses it with a message naming both, EARLIER and LATER.
# Variables: COMPILER, SOURCE, INCLUDES (a list), EARLIER, LATER.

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
  message(FATAL_ERROR "${SOURCE} compiled, but its registry is out of order")
endif()

# Both compilers show each name as a quoted text.
foreach(name IN ITEMS "${EARLIER}" "${LATER}")
  string(FIND "${out}" "\"${name}\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the compiler's message does not name \"${name}\":\n${out}")
  endif()
endforeach()
string(FIND "${out}" "ascending byte order" said_why)
if(said_why EQUAL -1)
  message(FATAL_ERROR "the compiler's message does not say why:\n${out}")
endif()
