# A program whose listing fails, in a project that found the installed
# package (failed_listing/), beside one that prints a banner before its
# listing: until a program's listing succeeds, CTest has the one test
# <target>_NOT_BUILT of it, which fails naming the target to build, and runs
# the other program's tests; the failed listing fails the build with a message
# naming the program and showing what it printed; the banner harms nothing.
# Variables: WORK, SOURCE_ROOT, PREFIX, GENERATOR, COMPILER, CTEST.

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE "${WORK}")
run("${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/failed_listing" -B "${WORK}"
    -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${COMPILER}" "-DCMAKE_PREFIX_PATH=${PREFIX}")
expect_status(0 "configuring failed_listing/")

set(not_listed "The tests of the program not_a_harness have not been listed: "
  "build the target not_a_harness")
string(CONCAT not_listed ${not_listed})

# Nothing built: one stand-in test for each program.
run("${CTEST}" --test-dir "${WORK}" -N)
expect_status(0 "listing CTest's tests before the build")
expect_in("${out}" "Total Tests: 2")
expect_in("${out}" "not_a_harness_NOT_BUILT")
expect_in("${out}" "banner_NOT_BUILT")

# Only the banner program built: its tests run, selected or not.
run("${CMAKE_COMMAND}" --build "${WORK}" --target banner)
expect_status(0 "building banner")
# Its files are named relative to its source root, given with "..".
run("${CMAKE_COMMAND}" -E env HARNESS_UNSTABLE=1
    "${WORK}/banner" -Z unstable-options --format json --list)
expect_status(0 "listing the banner program's tests")
expect_in("${out}" "\"source_path\":\"banner.cpp\"")
run("${CTEST}" --test-dir "${WORK}" -R "^banner[.]")
expect_status(0 "running the banner program's tests")
expect_in("${out}" "banner.greeted")
expect_in("${out}" "100% tests passed, 0 tests failed out of 1")
run("${CTEST}" --test-dir "${WORK}" --output-on-failure)
if(status EQUAL 0)
  message(FATAL_ERROR "CTest passed with a program not built:\n${out}${err}")
endif()
expect_in("${out}" "50% tests passed, 1 tests failed out of 2")
expect_in("${out}" "banner.greeted")
expect_in("${out}" "- not_a_harness_NOT_BUILT (Failed)")
string(REGEX REPLACE "[ \n]+" " " said "${out}")
expect_in("${said}" "${not_listed}")

run("${CMAKE_COMMAND}" --build "${WORK}")
if(status EQUAL 0)
  message(FATAL_ERROR "the build succeeded although listing the tests failed:\n${out}${err}")
endif()
string(REGEX REPLACE "[ \n]+" " " said "${out}${err}")
expect_in("${said}" "Listing the tests of ${WORK}/not_a_harness failed (3)")
expect_in("${said}" "not a harness program")

# After the failed listing, still the stand-in test alone for that program.
run("${CTEST}" --test-dir "${WORK}" -N)
expect_status(0 "listing CTest's tests after a failed listing")
expect_in("${out}" "Total Tests: 2")
expect_in("${out}" "not_a_harness_NOT_BUILT")
expect_in("${out}" "banner.greeted")
