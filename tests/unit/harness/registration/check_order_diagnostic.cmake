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

# Both compilers show a name as the characters of Name<'p', 'a', ...>.
function(spelled text result)
  string(LENGTH "${text}" length)
  set(letters "")
  math(EXPR last "${length} - 1")
  foreach(at RANGE ${last})
    string(SUBSTRING "${text}" ${at} 1 letter)
    list(APPEND letters "'${letter}'")
  endforeach()
  list(JOIN letters ", " joined)
  set(${result} "Name<${joined}>" PARENT_SCOPE)
endfunction()

foreach(name IN ITEMS "${EARLIER}" "${LATER}")
  spelled("${name}" text)
  string(FIND "${out}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the compiler's message does not name '${name}' (${text}):\n${out}")
  endif()
endforeach()
string(FIND "${out}" "ascending byte order" said_why)
if(said_why EQUAL -1)
  message(FATAL_ERROR "the compiler's message does not say why:\n${out}")
endif()
