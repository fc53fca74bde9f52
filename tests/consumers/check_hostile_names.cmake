# Tests whose names hold CMake, CTest and shell syntax (hostile_names/), in a
# project that found the installed package, with a source and a build folder
# whose names do too: CTest lists every test of the program by its name and
# runs each as written, the failing one failing; nothing a name says runs;
# a configure with other arguments takes effect without a build; a listing
# with a line that cannot be used (cut short, or naming a test with NUL)
# fails the build, naming the program and the line, and so does a program
# with no test.
# Variables: WORK, SOURCE_ROOT, PREFIX, GENERATOR, COMPILER, CTEST.

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE "${WORK}")
set(source "${WORK}/source ]==] [x")
set(build "${WORK}/build ]=] $y")
set(folder "${build}/run ]==] \${x} [y")
set(prefix "p]==] \${x};[ ")
file(COPY "${CMAKE_CURRENT_LIST_DIR}/hostile_names/" DESTINATION "${source}")
# The file a test name that CMake ran as code would create.
set(ENV{HOSTILE_PWNED} "${WORK}/pwned")
# The folders' names go to each command written out: a list, like the
# arguments run() passes on, would split them at ';' and join them at '['.
macro(configure setting)
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${source}" -B "${build}" -G "${GENERATOR}"
      "-DCMAKE_CXX_COMPILER=${COMPILER}" "-DCMAKE_PREFIX_PATH=${PREFIX}" "${setting}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endmacro()
macro(build target)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" --target "${target}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endmacro()
macro(ctest_in_work)
  execute_process(COMMAND "${CTEST}" --test-dir "${build}" ${ARGN} WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endmacro()

configure(-DHOSTILE_LABEL=first)
expect_status(0 "configuring hostile_names/")
build(all)
expect_status(0 "building hostile_names/")

# The program's own listing, read line by line: the names every check below
# expects, in order.
set(ENV{HARNESS_UNSTABLE} 1)
execute_process(COMMAND "${build}/hostile_names" -Z unstable-options --format json --list
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
unset(ENV{HARNESS_UNSTABLE})
expect_status(0 "listing hostile_names")
set(count 0)
set(rest "${out}")
while(NOT rest STREQUAL "")
  string(FIND "${rest}" "\n" end)
  string(SUBSTRING "${rest}" 0 ${end} line)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${rest}" ${end} -1 rest)
  string(JSON event GET "${line}" event)
  if(event STREQUAL "discovered")
    string(JSON name_${count} GET "${line}" name)
    math(EXPR count "${count} + 1")
  endif()
endwhile()
if(NOT count EQUAL 16)
  message(FATAL_ERROR "expected the 16 tests of hostile_names in its listing:\n${out}")
endif()

# CTest lists each test under its name, with its command and properties as
# written; reading the tests' definitions runs nothing that a name says.
ctest_in_work(-N --show-only=json-v1)
expect_status(0 "ctest -N in hostile_names/")
set(listed "${out}")
string(JSON tests_count LENGTH "${listed}" tests)
if(NOT tests_count EQUAL count)
  message(FATAL_ERROR "CTest has ${tests_count} tests of the ${count} listed:\n${listed}")
endif()
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON test GET "${listed}" tests ${i})
  string(JSON name GET "${test}" name)
  if(NOT name STREQUAL "${prefix}${name_${i}}")
    message(FATAL_ERROR "test ${i} is named '${name}', expected '${prefix}${name_${i}}'")
  endif()
  # The words one by one: a CMake list would split or join some of them.
  set(word_0 "${build}/hostile_names")
  set(word_1 --exact)
  set(word_2 --fail-if-no-tests)
  set(word_3 --skip)
  set(word_4 "no;such[test")
  set(word_5 --test-threads)
  set(word_6 1)
  set(word_7 --)
  set(word_8 "${name_${i}}")
  string(JSON words LENGTH "${test}" command)
  if(NOT words EQUAL 9)
    message(FATAL_ERROR "test '${name}' runs ${words} words, expected 9:\n${test}")
  endif()
  foreach(word RANGE 8)
    string(JSON got GET "${test}" command ${word})
    if(NOT got STREQUAL word_${word})
      message(FATAL_ERROR "test '${name}' runs '${got}' as word ${word}, "
        "expected '${word_${word}}'")
    endif()
  endforeach()
  string(JSON properties GET "${test}" properties)
  string(JSON same EQUAL "${properties}" "[
    {\"name\":\"ENVIRONMENT\",\"value\":[\"HOSTILE=a]==]b\"]},
    {\"name\":\"LABELS\",\"value\":[\"first\",\"l]==]b\"]},
    {\"name\":\"SKIP_RETURN_CODE\",\"value\":77},
    {\"name\":\"TIMEOUT\",\"value\":60.0},
    {\"name\":\"WORKING_DIRECTORY\",\"value\":\"${folder}\"}]")
  if(NOT same)
    message(FATAL_ERROR "test '${name}' has the properties\n${properties}")
  endif()
endforeach()
if(EXISTS "${WORK}/pwned")
  message(FATAL_ERROR "a test name ran as CMake code")
endif()

# The source line of a test, under the source folder.
execute_process(COMMAND "${CMAKE_COMMAND}" -D "INCLUDE=${build}/hostile_names_include.cmake"
    -D "WANTED=${prefix}${name_8}" -D "OUTPUT=${WORK}/def_source_line"
    -P "${CMAKE_CURRENT_LIST_DIR}/def_source_line.cmake"
  RESULT_VARIABLE status)
expect_status(0 "reading the tests' definitions")
file(READ "${WORK}/def_source_line" where)
line_of("${source}/hostile_names.cpp" "record<8>" record_line)
if(NOT where STREQUAL "${source}/hostile_names.cpp:${record_line}")
  message(FATAL_ERROR "DEF_SOURCE_LINE '${where}', expected "
    "'${source}/hostile_names.cpp:${record_line}'")
endif()

# CTest runs every test, each the test it names, once; the failing one fails.
ctest_in_work()
if(status EQUAL 0)
  message(FATAL_ERROR "ctest passed although a test fails:\n${out}${err}")
endif()
expect_in("${out}" "1 tests failed out of ${count}")
file(STRINGS "${folder}/ran.log" ran)
list(SORT ran COMPARE NATURAL)
set(expected_ran "")
foreach(i RANGE ${last})
  list(APPEND expected_ran ${i})
endforeach()
if(NOT ran STREQUAL expected_ran)
  message(FATAL_ERROR "the tests that ran: ${ran}; expected each once: ${expected_ran}")
endif()
if(EXISTS "${WORK}/pwned")
  message(FATAL_ERROR "a test name ran as CMake code")
endif()

# A configure with another label: CTest sees it at once, without a build.
configure(-DHOSTILE_LABEL=second)
expect_status(0 "configuring hostile_names/ again")
ctest_in_work(-N -L "^second$")
expect_status(0 "ctest -N -L second")
expect_in("${out}" "Total Tests: ${count}\n")

# Listings whose second test is cut short, or named with NUL.
configure(-DGARBLED=ON)
expect_status(0 "configuring hostile_names/ with GARBLED")
build(garbled_listing)
if(status EQUAL 0)
  message(FATAL_ERROR "the build succeeded although the listing cannot be read:\n${out}${err}")
endif()
string(REGEX REPLACE "[ \n]+" " " said "${out}${err}")
expect_in("${said}"
  "Listing the tests of ${build}/garbled_listing: line 3 of its listing is no test of a listing:")
expect_in("${said}" "\"name\":\"cut;[short")
build(nul_listing)
if(status EQUAL 0)
  message(FATAL_ERROR "the build succeeded although a test name holds NUL:\n${out}${err}")
endif()
string(REGEX REPLACE "[ \n]+" " " said "${out}${err}")
expect_in("${said}" "Listing the tests of ${build}/nul_listing: line 3 of its listing holds a NUL \
character, which CTest cannot pass on:")
# A program with no test at all fails its listing, as a filter that selects
# nothing fails a run.
build(no_tests)
if(status EQUAL 0)
  message(FATAL_ERROR "the build succeeded although the program has no tests:\n${out}${err}")
endif()
string(REGEX REPLACE "[ \n]+" " " said "${out}${err}")
expect_in("${said}" "Listing the tests of ${build}/no_tests failed (101)")
expect_in("${said}" "error: no test selected (--fail-if-no-tests): the program has no tests")
