# Registers every test of a harness program as a CTest test of its own, read
# from the program's listing after each build, so the list follows the
# registry without a configure step. Works from any project: this project's
# own build, a project that adds it with add_subdirectory or FetchContent, and
# one that finds the installed package (find_package(cli_parse)), which
# defines both functions below.
#
#   discover_harness_tests(<target>
#                          [PREFIX <prefix>]
#                          [EXTRA_ARGS <arg>...]
#                          [WORKING_DIRECTORY <dir>]
#                          [LABELS <label>...]
#                          [TIMEOUT <seconds>]
#                          [PROPERTIES <name> <value>...]
#                          [SOURCE_ROOT <dir>]
#                          [DISCOVERY_TIMEOUT <seconds>])
#
# adds the test `<prefix><name>` (default prefix: "<target>.") running
# `<program> --exact <name> <extra args>` for each listed test, with
#  - DEF_SOURCE_LINE "<file>:<line>" of the test's name, for IDEs that jump to
#    a test from CTest's list (a relative file is taken from SOURCE_ROOT, by
#    default the calling project's source folder);
#  - TIMEOUT (default 60 seconds);
#  - DISABLED for a test the registry marks ignored, so that CTest shows it
#    as not run instead of passed;
#  - LABELS, WORKING_DIRECTORY and any further PROPERTIES given.
# It also calls harness_relative_source_paths(<target> SOURCE_ROOT <dir>), so
# that the program's failure reports and listing name its files relative to
# SOURCE_ROOT. A listing that fails fails the build of <target>, naming the
# program; CTest run before the first build stops with a message naming the
# target to build.
#
#   harness_relative_source_paths(<target> [SOURCE_ROOT <dir>])
#
# makes the source positions that <target>'s own files record (test names,
# failed checks) read as paths relative to SOURCE_ROOT (default: the calling
# project's source folder), whatever folder the project is built from: with
# g++ and clang++, -fmacro-prefix-map=<dir>/= on <target>'s sources. Call it
# for a library of test helpers whose checks can fail.
#
# Run as a script (cmake -P) this file does the listing itself, given
# TEST_EXECUTABLE, OUTPUT_FILE, SETTINGS_FILE and DISCOVERY_TIMEOUT.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  foreach(variable TEST_EXECUTABLE OUTPUT_FILE SETTINGS_FILE DISCOVERY_TIMEOUT)
    if(NOT DEFINED ${variable})
      message(FATAL_ERROR "DiscoverHarnessTests: ${variable} is not set")
    endif()
  endforeach()
  include("${SETTINGS_FILE}")

  # The JSON listing carries each test's position; it is an unstable format
  # of the harness's command line, which this script is entitled to use.
  set(ENV{HARNESS_UNSTABLE} 1)
  execute_process(
    COMMAND "${TEST_EXECUTABLE}" -Z unstable-options --format json --list
    RESULT_VARIABLE status
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    TIMEOUT ${DISCOVERY_TIMEOUT})
  if(NOT status EQUAL 0)
    file(REMOVE "${OUTPUT_FILE}")
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${status}):\n"
      "${listing}${errors}")
  endif()

  function(bracket text result)
    set(${result} "[==[${text}]==]" PARENT_SCOPE)
  endfunction()

  bracket("${TEST_EXECUTABLE}" command)
  set(script "# Written by DiscoverHarnessTests.cmake from `${TEST_EXECUTABLE} --list`.\n")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      continue()
    endif()
    string(JSON event ERROR_VARIABLE not_an_event GET "${line}" event)
    if(not_an_event OR NOT event STREQUAL "discovered")
      continue()
    endif()
    string(JSON name GET "${line}" name)
    # Not named "ignore": if() reads that word as a false constant.
    string(JSON is_ignored GET "${line}" ignore)
    string(JSON source GET "${line}" source_path)
    string(JSON line_number GET "${line}" start_line)
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${SOURCE_ROOT}/${source}")
    endif()

    bracket("${TEST_PREFIX}${name}" test)
    bracket("${name}" exact)
    set(arguments "")
    foreach(argument IN LISTS TEST_EXTRA_ARGS)
      bracket("${argument}" quoted)
      string(APPEND arguments " ${quoted}")
    endforeach()
    string(APPEND script "add_test(${test} ${command} [==[--exact]==] ${exact}${arguments})\n")

    bracket("${source}:${line_number}" where)
    set(properties "DEF_SOURCE_LINE ${where} TIMEOUT ${TEST_TIMEOUT}")
    if(TEST_LABELS)
      bracket("${TEST_LABELS}" labels)
      string(APPEND properties " LABELS ${labels}")
    endif()
    if(TEST_WORKING_DIRECTORY)
      bracket("${TEST_WORKING_DIRECTORY}" directory)
      string(APPEND properties " WORKING_DIRECTORY ${directory}")
    endif()
    if(is_ignored)
      string(APPEND properties " DISABLED TRUE")
    endif()
    foreach(property IN LISTS TEST_PROPERTIES)
      bracket("${property}" quoted)
      string(APPEND properties " ${quoted}")
    endforeach()
    string(APPEND script "set_tests_properties(${test} PROPERTIES ${properties})\n")
  endforeach()
  file(WRITE "${OUTPUT_FILE}" "${script}")
  return()
endif()

function(harness_relative_source_paths target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE_ROOT" "")
  if(NOT arg_SOURCE_ROOT)
    set(arg_SOURCE_ROOT "${PROJECT_SOURCE_DIR}")
  endif()
  string(REGEX REPLACE "/+$" "" root "${arg_SOURCE_ROOT}")
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang,AppleClang>:-fmacro-prefix-map=${root}/=>")
endfunction()

function(discover_harness_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg ""
    "PREFIX;DISCOVERY_TIMEOUT;TIMEOUT;WORKING_DIRECTORY;SOURCE_ROOT" "EXTRA_ARGS;LABELS;PROPERTIES")
  if(NOT DEFINED arg_PREFIX)
    set(arg_PREFIX "${target}.")
  endif()
  if(NOT arg_DISCOVERY_TIMEOUT)
    set(arg_DISCOVERY_TIMEOUT 60)
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 60)
  endif()
  if(NOT arg_SOURCE_ROOT)
    set(arg_SOURCE_ROOT "${PROJECT_SOURCE_DIR}")
  endif()
  harness_relative_source_paths(${target} SOURCE_ROOT "${arg_SOURCE_ROOT}")

  # What the listing script needs besides the program, as a file of its own:
  # lists pass through it whole, whatever they hold.
  set(settings_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_discovery_settings.cmake")
  set(settings "")
  foreach(variable PREFIX EXTRA_ARGS LABELS PROPERTIES TIMEOUT WORKING_DIRECTORY)
    string(APPEND settings "set(TEST_${variable} [==[${arg_${variable}}]==])\n")
  endforeach()
  string(APPEND settings "set(SOURCE_ROOT [==[${arg_SOURCE_ROOT}]==])\n")
  file(WRITE "${settings_file}" "${settings}")

  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}"
      -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
      -D "OUTPUT_FILE=${tests_file}"
      -D "SETTINGS_FILE=${settings_file}"
      -D "DISCOVERY_TIMEOUT=${arg_DISCOVERY_TIMEOUT}"
      -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
    BYPRODUCTS "${tests_file}"
    COMMENT "Listing the tests of ${target}"
    VERBATIM)

  # CTest reads this on every run. Before the first build there is no list:
  # CTest stops and says what to build, rather than run without these tests.
  file(WRITE "${include_file}"
    "if(EXISTS [==[${tests_file}]==])\n"
    "  include([==[${tests_file}]==])\n"
    "else()\n"
    "  message(FATAL_ERROR [==[The tests of the program ${target} have not been listed: "
    "build the target ${target}, whose build lists them.]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
