# Runs shellcheck on a bash adaptor; any finding fails.
#   -D SHELLCHECK=<shellcheck> -D ADAPTOR=<file>
#   -D SHELLCHECK=<shellcheck> -D PROGRAM=<program> -D SETTING=<VARIABLE> -D WORK=<folder>
# The second form has the program print its adaptor (VARIABLE=bash program) first.
if(PROGRAM)
  file(MAKE_DIRECTORY ${WORK})
  set(ADAPTOR ${WORK}/adaptor.bash)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${SETTING}=bash ${PROGRAM}
    OUTPUT_FILE ${ADAPTOR} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} did not print its bash adaptor: ${status}")
  endif()
endif()
execute_process(COMMAND ${SHELLCHECK} --shell=bash --severity=style ${ADAPTOR}
  OUTPUT_VARIABLE findings ERROR_VARIABLE findings RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "shellcheck finds fault with ${ADAPTOR}:\n${findings}")
endif()
message(STATUS "shellcheck: nothing to report on ${ADAPTOR}")
