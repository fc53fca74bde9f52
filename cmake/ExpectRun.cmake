# Runs a program and checks its exit status and what it printed. Script mode:
#
#   cmake -D PROGRAM=<path> [-D ARGS=<list>] [-D ENV=<list of NAME=VALUE>]
#         -D EXPECTED_STATUS=<n> -D EXPECTED=<list of texts> -P ExpectRun.cmake
#
# The test fails unless the status is EXPECTED_STATUS and each text of
# EXPECTED stands somewhere in the standard output or standard error.

cmake_minimum_required(VERSION 3.25)

set(RUNNER ExpectRun)
include("${CMAKE_CURRENT_LIST_DIR}/RunEnvironment.cmake")

execute_process(
  COMMAND "${PROGRAM}" ${ARGS}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
list(JOIN ARGS " " shown)
set(run "${PROGRAM} ${shown}\nstandard output:\n${out}\nstandard error:\n${err}")
if(NOT status STREQUAL "${EXPECTED_STATUS}")
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECTED_STATUS}: ${run}")
endif()
foreach(text IN LISTS EXPECTED)
  string(FIND "${out}${err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "'${text}' is not in the output of ${run}")
  endif()
endforeach()
