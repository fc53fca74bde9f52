# CompareOutput.cmake with UPDATE_GOLDEN=1: golden files that differ from the
# run are rewritten and the test fails naming them, so that a rewrite never
# reads as a pass; run again, it passes. Script mode; variables: COMPARE (the
# script under test), WORK (a scratch folder).

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/echo.stdout" "old\n")
file(WRITE "${WORK}/echo.stderr" "left over\n")
set(ENV{UPDATE_GOLDEN} 1)

# `cmake -E echo new` against the golden files; its status and output.
function(compare)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=${CMAKE_COMMAND}" "-DARGS=-E;echo;new"
            -D EXPECTED_STATUS=0 -D "GOLDEN=${WORK}/echo" -P "${COMPARE}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  set(status "${status}" PARENT_SCOPE)
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

compare()
if(status EQUAL 0)
  message(FATAL_ERROR "a run that rewrote its golden files passed:\n${output}")
endif()
foreach(text "Rewrote from this run" "${WORK}/echo.stdout\n" "${WORK}/echo.stderr (removed)")
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "'${text}' is not in the report of the rewrite:\n${output}")
  endif()
endforeach()
file(READ "${WORK}/echo.stdout" written)
if(NOT written STREQUAL "new\n" OR EXISTS "${WORK}/echo.stderr")
  message(FATAL_ERROR "the golden files were not rewritten from the run")
endif()

compare()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the run after the rewrite failed:\n${output}")
endif()
