# Run as a script: writes to OUTPUT the DEF_SOURCE_LINE that CTest gives the
# test WANTED, found by reading INCLUDE, a file that discover_harness_tests()
# wrote for CTest, with CTest's two commands standing in. (CTest's own
# listings leave that property out.)
cmake_minimum_required(VERSION 3.25)

function(add_test)
endfunction()

function(set_tests_properties test)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DEF_SOURCE_LINE" "")
  if(test STREQUAL WANTED AND DEFINED arg_DEF_SOURCE_LINE)
    file(WRITE "${OUTPUT}" "${arg_DEF_SOURCE_LINE}")
  endif()
endfunction()

file(REMOVE "${OUTPUT}")
include("${INCLUDE}")
