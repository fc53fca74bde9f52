# Runs a planted fault's program under the front end and under GoogleTest,
# each writing GoogleTest's XML report, and fails unless both fail and the
# names of their failed tests are the same set.
#   cmake -D FRONT_END=<program> -D REFERENCE=<program> -D WORK_DIR=<dir> -P same_failures.cmake

# The failed tests of `program`'s XML report, sorted: Suite.name each.
function(failed_tests program xml result)
  file(REMOVE ${xml})
  execute_process(COMMAND ${program} --gtest_output=xml:${xml}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(status EQUAL 0)
    message(FATAL_ERROR "${program} passed with a fault planted in its code")
  endif()
  if(NOT EXISTS ${xml})
    message(FATAL_ERROR "${program} wrote no XML report (status ${status})")
  endif()
  file(READ ${xml} report)
  set(failed "")
  # A test case that holds a <failure> element.
  string(REGEX MATCHALL "<testcase [^>]*>[ \n]*<failure" cases "${report}")
  foreach(case IN LISTS cases)
    string(REGEX MATCH " name=\"([^\"]*)\"" _ "${case}")
    set(test "${CMAKE_MATCH_1}")
    string(REGEX MATCH " classname=\"([^\"]*)\"" _ "${case}")
    list(APPEND failed "${CMAKE_MATCH_1}.${test}")
  endforeach()
  list(SORT failed)
  set(${result} "${failed}" PARENT_SCOPE)
endfunction()

failed_tests(${FRONT_END} ${WORK_DIR}/front_end.xml front_end)
failed_tests(${REFERENCE} ${WORK_DIR}/reference.xml reference)
if(NOT front_end)
  message(FATAL_ERROR "the front end's XML report names no failed test")
endif()
if(NOT front_end STREQUAL reference)
  message(FATAL_ERROR "failed tests differ:\n  front end: ${front_end}\n  GoogleTest: ${reference}")
endif()
message(STATUS "both failed: ${front_end}")
