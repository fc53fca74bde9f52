# Builds the fixture project (tests/fixtures/discovery_project) in WORK and
# checks what CTest makes of its discovered tests: selection by label, a
# source line for each test, the default time limit, given properties, an
# ignored test shown as not run rather than passed, and a JUnit file from
# `ctest --output-junit`.
# Variables: SOURCE_ROOT, WORK, GENERATOR, COMPILER, LIBRARIES (a list),
# CTEST.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(status "${status}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_in text what)
  string(FIND "${text}" "${what}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected '${what}' in:\n${text}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")
list(JOIN LIBRARIES "|" libraries)
run("${CMAKE_COMMAND}" -S "${SOURCE_ROOT}/tests/fixtures/discovery_project" -B "${WORK}"
    -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${COMPILER}" "-DCLI_PARSE_ROOT=${SOURCE_ROOT}"
    "-DHARNESS_LIBRARIES=${libraries}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring the fixture project failed:\n${out}${err}")
endif()
run("${CMAKE_COMMAND}" --build "${WORK}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building the fixture project failed:\n${out}${err}")
endif()

# Labels select the discovered tests.
run("${CTEST}" --test-dir "${WORK}" -N -L smoke)
expect_in("${out}" "fixture.pass_one")
expect_in("${out}" "fixture.ignored_plain")
run("${CTEST}" --test-dir "${WORK}" -N -L no_such_label)
expect_in("${out}" "Total Tests: 0")

# Each test points at its name in the source, has a time limit, and takes
# the given properties; an ignored test is disabled.
run("${CTEST}" --test-dir "${WORK}" --show-only=json-v1)
string(JSON count LENGTH "${out}" tests)
set(found_pass OFF)
set(found_ignored OFF)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${out}" tests ${i} name)
  string(JSON properties GET "${out}" tests ${i} properties)
  if(name STREQUAL "fixture.pass_one")
    set(found_pass ON)
    expect_in("${properties}" "\"TIMEOUT\"")
    expect_in("${properties}" "HARNESS_FIXTURE_FROM=discovery")
  elseif(name STREQUAL "fixture.ignored_plain")
    set(found_ignored ON)
    expect_in("${properties}" "\"DISABLED\"")
  endif()
endforeach()
if(NOT found_pass OR NOT found_ignored)
  message(FATAL_ERROR "fixture.pass_one or fixture.ignored_plain missing:\n${out}")
endif()
# CTest of this version keeps DEF_SOURCE_LINE out of that listing: read the
# test definitions it loads instead.
file(STRINGS "${WORK}/fixture_tests.cmake" pass_one_properties REGEX "fixture.pass_one.*PROPERTIES")
file(READ "${SOURCE_ROOT}/tests/fixtures/harness_fixture.cpp" source)
string(FIND "${source}" "TestResult pass_one() {" at)
string(SUBSTRING "${source}" 0 ${at} before)
string(REGEX MATCHALL "\n" breaks "${before}")
list(LENGTH breaks breaks)
math(EXPR pass_one_line "${breaks} + 1")
expect_in("${pass_one_properties}"
  "DEF_SOURCE_LINE [==[${SOURCE_ROOT}/tests/fixtures/harness_fixture.cpp:${pass_one_line}]==]")

# A run shows the ignored test as not run, the others as passed, and writes
# CTest's JUnit file.
run("${CTEST}" --test-dir "${WORK}" -L smoke -R "pass_one|pass_two|ignored_plain"
    --output-junit "${WORK}/ctest.xml")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the selected tests did not pass:\n${out}${err}")
endif()
expect_in("${out}" "fixture.pass_one")
expect_in("${out}" "Passed")
expect_in("${out}" "Not Run (Disabled)")
if(NOT EXISTS "${WORK}/ctest.xml")
  message(FATAL_ERROR "ctest --output-junit wrote no file")
endif()
file(READ "${WORK}/ctest.xml" junit)
expect_in("${junit}" "name=\"fixture.pass_one\"")
expect_in("${junit}" "status=\"disabled\"")
