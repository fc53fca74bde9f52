# The environment a script-mode test runner gives the program it runs:
# ENV is a list of NAME=VALUE set for the run. Included by ExpectRun.cmake and
# CompareOutput.cmake; RUNNER names the including script in errors.

foreach(assignment IN LISTS ENV)
  string(REGEX MATCH "^([^=]+)=(.*)$" matched "${assignment}")
  if(NOT matched)
    message(FATAL_ERROR "${RUNNER}: ENV entry '${assignment}' is not NAME=VALUE")
  endif()
  set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
endforeach()
