# Registers every test of a harness program as a CTest test of its own, read
# from the program's `--list` (lines "<name>: test") after each build, so the
# list follows the registry without a configure step.
#
#   include(DiscoverHarnessTests)
#   discover_harness_tests(<target> [PREFIX <prefix>] [DISCOVERY_TIMEOUT <seconds>])
#
# adds the test `<prefix><name>` (default prefix: "<target>.") running
# `<program> --exact <name>` for each listed test. Run as a script
# (cmake -P) this file does the listing itself, given TEST_EXECUTABLE,
# TEST_PREFIX, OUTPUT_FILE and DISCOVERY_TIMEOUT.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  foreach(variable TEST_EXECUTABLE OUTPUT_FILE DISCOVERY_TIMEOUT)
    if(NOT DEFINED ${variable})
      message(FATAL_ERROR "DiscoverHarnessTests: ${variable} is not set")
    endif()
  endforeach()

  execute_process(
    COMMAND "${TEST_EXECUTABLE}" --list
    RESULT_VARIABLE status
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    TIMEOUT ${DISCOVERY_TIMEOUT})
  if(NOT status EQUAL 0)
    file(REMOVE "${OUTPUT_FILE}")
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${status}):\n"
      "${listing}${errors}")
  endif()

  set(script "# Written by DiscoverHarnessTests.cmake from `${TEST_EXECUTABLE} --list`.\n")
  string(REGEX MATCHALL "[^\n]+: test\n" entries "${listing}")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE ": test\n$" "" name "${entry}")
    string(APPEND script "add_test([==[${TEST_PREFIX}${name}]==] "
      "[==[${TEST_EXECUTABLE}]==] [==[--exact]==] [==[${name}]==])\n")
  endforeach()
  file(WRITE "${OUTPUT_FILE}" "${script}")
  return()
endif()

set(_discover_harness_tests_script "${CMAKE_CURRENT_LIST_FILE}")

function(discover_harness_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX;DISCOVERY_TIMEOUT" "")
  if(NOT DEFINED arg_PREFIX)
    set(arg_PREFIX "${target}.")
  endif()
  if(NOT arg_DISCOVERY_TIMEOUT)
    set(arg_DISCOVERY_TIMEOUT 60)
  endif()

  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}"
      -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
      -D "TEST_PREFIX=${arg_PREFIX}"
      -D "OUTPUT_FILE=${tests_file}"
      -D "DISCOVERY_TIMEOUT=${arg_DISCOVERY_TIMEOUT}"
      -P "${_discover_harness_tests_script}"
    BYPRODUCTS "${tests_file}"
    COMMENT "Listing the tests of ${target}"
    VERBATIM)

  # CTest reads this on every run; before the first build there is no list.
  file(WRITE "${include_file}"
    "if(EXISTS [==[${tests_file}]==])\n"
    "  include([==[${tests_file}]==])\n"
    "else()\n"
    "  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
