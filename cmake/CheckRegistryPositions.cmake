# Checks that the positions a harness program records for its tests are those
# of the test functions in its source, so that moving code around cannot leave
# the registry pointing at the wrong lines. Script mode:
#
#   cmake -D PROGRAM=<path> -D SOURCE=<test source> -D SOURCE_PATH=<its path
#         relative to the project root> [-D KIND=<kind of every test>]
#         -P CheckRegistryPositions.cmake
#
# The registry is read from the program itself (its JSON listing). Each test
# function must be defined in SOURCE as `TestResult <name>() {`; the entry's
# start must be the first character of that name, its end just past it, on
# the same line, and the source path SOURCE_PATH. Every test function of the
# source must have an entry, and no entry may be ignored.

cmake_minimum_required(VERSION 3.25)

foreach(variable PROGRAM SOURCE SOURCE_PATH)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "CheckRegistryPositions: ${variable} is not set")
  endif()
endforeach()

set(ENV{HARNESS_UNSTABLE} 1)
execute_process(
  COMMAND "${PROGRAM}" -Z unstable-options --format json --list
  RESULT_VARIABLE status
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Listing ${PROGRAM} failed (${status}):\n${listing}${errors}")
endif()

file(READ "${SOURCE}" source)
set(definition_prefix "TestResult ")
string(LENGTH "${definition_prefix}" prefix_length)

set(problems "")
set(listed "")
string(REGEX MATCHALL "[^\n]+" events "${listing}")
foreach(event IN LISTS events)
  string(JSON type GET "${event}" type)
  if(NOT type STREQUAL "test")
    continue()
  endif()
  foreach(field name source_path start_line start_col end_line end_col kind ignore)
    string(JSON ${field} GET "${event}" ${field})
  endforeach()
  list(APPEND listed "${name}")

  if(NOT source_path STREQUAL SOURCE_PATH)
    string(APPEND problems "${name}: source path ${source_path}, expected ${SOURCE_PATH}\n")
  endif()
  if(DEFINED KIND AND NOT kind STREQUAL KIND)
    string(APPEND problems "${name}: kind ${kind}, expected ${KIND}\n")
  endif()
  if(ignore)
    string(APPEND problems "${name}: marked ignored\n")
  endif()

  set(definition "${definition_prefix}${name}() {")
  string(FIND "${source}" "\n${definition}" at)
  string(FIND "${source}" "\n${definition}" last_at REVERSE)
  if(at EQUAL -1)
    string(APPEND problems "${name}: no line `${definition}` in ${SOURCE_PATH}\n")
    continue()
  endif()
  if(NOT at EQUAL last_at)
    string(APPEND problems "${name}: defined more than once in ${SOURCE_PATH}\n")
  endif()
  string(SUBSTRING "${source}" 0 ${at} before)
  string(REGEX MATCHALL "\n" line_breaks "${before}")
  list(LENGTH line_breaks line)
  math(EXPR line "${line} + 2")
  math(EXPR column "${prefix_length} + 1")
  string(LENGTH "${name}" name_length)
  math(EXPR end_column "${column} + ${name_length}")
  if(NOT start_line EQUAL line OR NOT end_line EQUAL line OR NOT start_col EQUAL column
     OR NOT end_col EQUAL end_column)
    string(APPEND problems "${name}: recorded at ${start_line}:${start_col}-"
      "${end_line}:${end_col}, but its name stands at ${line}:${column}-${line}:${end_column}\n")
  endif()
endforeach()

string(REGEX MATCHALL "\n${definition_prefix}[A-Za-z_0-9]+\\(\\) {" definitions "${source}")
foreach(definition IN LISTS definitions)
  string(REGEX REPLACE "^\n${definition_prefix}|\\(\\) {$" "" name "${definition}")
  if(NOT name IN_LIST listed)
    string(APPEND problems "${name}: defined in ${SOURCE_PATH} but not in the registry\n")
  endif()
endforeach()
list(LENGTH listed listed_count)
if(listed_count EQUAL 0)
  string(APPEND problems "the listing holds no tests\n")
endif()

if(NOT problems STREQUAL "")
  message("${problems}")
  message(FATAL_ERROR "The registry of ${PROGRAM} does not match ${SOURCE_PATH}")
endif()
message(STATUS "${listed_count} registry entries match ${SOURCE_PATH}")
