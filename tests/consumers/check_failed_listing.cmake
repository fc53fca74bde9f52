# A program whose listing fails, in a project that found the installed
# package (failed_listing/): before its first build CTest stops with a message
# naming the target to build; its build fails with a message naming the
# program and showing what it printed; after that CTest still has no tests of
# it, and no stand-in test either.
# Variables: WORK, SOURCE_ROOT, PREFIX, GENERATOR, COMPILER, CTEST.

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE "${WORK}")
run("${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/failed_listing" -B "${WORK}"
    -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${COMPILER}" "-DCMAKE_PREFIX_PATH=${PREFIX}")
expect_status(0 "configuring failed_listing/")

set(not_listed "The tests of the program not_a_harness have not been listed: "
  "build the target not_a_harness")
string(CONCAT not_listed ${not_listed})
run("${CTEST}" --test-dir "${WORK}" -N)
if(status EQUAL 0)
  message(FATAL_ERROR "CTest ran before the program was built:\n${out}${err}")
endif()
string(REGEX REPLACE "[ \n]+" " " said "${err}")
expect_in("${said}" "${not_listed}")

run("${CMAKE_COMMAND}" --build "${WORK}")
if(status EQUAL 0)
  message(FATAL_ERROR "the build succeeded although listing the tests failed:\n${out}${err}")
endif()
string(REGEX REPLACE "[ \n]+" " " said "${out}${err}")
expect_in("${said}" "Listing the tests of ${WORK}/not_a_harness failed (3)")
expect_in("${said}" "not a harness program")

run("${CTEST}" --test-dir "${WORK}" -N)
if(status EQUAL 0)
  message(FATAL_ERROR "CTest ran after a failed listing:\n${out}${err}")
endif()
string(REGEX REPLACE "[ \n]+" " " said "${err}")
expect_in("${said}" "${not_listed}")
expect_not_in("${out}${err}" "NOT_BUILT")
