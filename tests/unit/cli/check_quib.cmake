# Runs the quib front-end once and checks its exit status and output.
# Variables: QUIB, ARGS (a list), EXPECTED_STATUS, EXPECTED_STREAM (stdout or
# stderr), MATCH (EXACT, PREFIX or SUFFIX), EXPECTED_TEXT (line breaks written \n),
# and optionally STDOUT_TO, a file that takes standard output instead.

if(STDOUT_TO)
  execute_process(
    COMMAND ${QUIB} ${ARGS}
    RESULT_VARIABLE status
    OUTPUT_FILE ${STDOUT_TO}
    ERROR_VARIABLE err)
  set(out "")
else()
  execute_process(
    COMMAND ${QUIB} ${ARGS}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
endif()

string(REPLACE "\\n" "\n" expected "${EXPECTED_TEXT}")
if(EXPECTED_STREAM STREQUAL "stdout")
  set(text "${out}")
  set(other "${err}")
else()
  set(text "${err}")
  set(other "${out}")
endif()

if(NOT status EQUAL EXPECTED_STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECTED_STATUS}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(NOT other STREQUAL "")
  message(FATAL_ERROR "unexpected output on the other stream:\n${other}")
endif()
if(MATCH STREQUAL "EXACT")
  if(NOT text STREQUAL expected)
    message(FATAL_ERROR "${EXPECTED_STREAM} was:\n${text}\nexpected:\n${expected}")
  endif()
elseif(MATCH STREQUAL "SUFFIX")
  string(LENGTH "${text}" text_length)
  string(LENGTH "${expected}" expected_length)
  math(EXPR at "${text_length} - ${expected_length}")
  string(FIND "${text}" "${expected}" found REVERSE)
  if(at LESS 0 OR NOT found EQUAL at)
    message(FATAL_ERROR "${EXPECTED_STREAM} does not end with:\n${expected}\nit was:\n${text}")
  endif()
else()
  string(FIND "${text}" "${expected}" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "${EXPECTED_STREAM} does not start with:\n${expected}\nit was:\n${text}")
  endif()
endif()
