# Helpers shared by the consumer checks (script mode).
cmake_minimum_required(VERSION 3.25)

# Runs a command; its status, standard output and standard error land in
# `status`, `out` and `err` of the caller.
macro(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endmacro()

# Runs a command in WORKING_DIRECTORY `dir`, like run().
macro(run_in dir)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${dir}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endmacro()

# Stops with what the last run printed when its status was not `expected`.
function(expect_status expected what)
  if(NOT status STREQUAL "${expected}")
    message(FATAL_ERROR "${what}: status ${status}, expected ${expected}\n${out}${err}")
  endif()
endfunction()

function(expect_in text what)
  string(FIND "${text}" "${what}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected '${what}' in:\n${text}")
  endif()
endfunction()

function(expect_not_in text what)
  string(FIND "${text}" "${what}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "did not expect '${what}' in:\n${text}")
  endif()
endfunction()

# The 1-based number of the line of FILE where TEXT first stands.
function(line_of file text result)
  file(READ "${file}" source)
  string(FIND "${source}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "'${text}' is not in ${file}")
  endif()
  string(SUBSTRING "${source}" 0 ${at} before)
  string(REGEX MATCHALL "\n" breaks "${before}")
  list(LENGTH breaks breaks)
  math(EXPR line "${breaks} + 1")
  set(${result} ${line} PARENT_SCOPE)
endfunction()
