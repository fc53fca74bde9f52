# A test file pays for the standard headers it includes itself, not for those
# of the harness: a file of checks and declared tests (harness/check.hpp,
# test.hpp and run.hpp), and one of the one include (harness.hpp), reach none
# of the heavy headers below, which the harness does without.
# Variables: SOURCE_ROOT, COMPILER, WORK.

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

set(heavy filesystem memory functional ranges cmath sstream ostream istream iostream locale
    regex map unordered_map tuple variant)

file(REMOVE_RECURSE "${WORK}")
# Checks that the file `name`, of the includes `text`, reaches none of `heavy`.
function(expect_light name text)
  file(WRITE "${WORK}/${name}.cpp" "${text}")
  run("${COMPILER}" -std=c++20 -E -H -I "${SOURCE_ROOT}/harness/include"
      -I "${SOURCE_ROOT}/src/failure/include" -I "${SOURCE_ROOT}/src/text/include"
      "${WORK}/${name}.cpp" -o /dev/null)
  expect_status(0 "preprocessing ${name}.cpp")
  set(reached "")
  foreach(header IN LISTS ARGN)
    if(err MATCHES "/${header}\n")
      list(APPEND reached "<${header}>")
    endif()
  endforeach()
  if(reached)
    list(JOIN reached ", " reached)
    message(FATAL_ERROR "${name}.cpp includes ${reached}:\n${err}")
  endif()
endfunction()

expect_light(checks
  "#include \"cli_parse/harness/check.hpp\"\n"
  "#include \"cli_parse/harness/run.hpp\"\n"
  "#include \"cli_parse/harness/test.hpp\"\n"
  ${heavy})
# The one include a test author writes: tables, suites, fixtures and the
# threads of a test as well, without threads' or locks' headers (a cross
# product of tables is a std::tuple).
list(REMOVE_ITEM heavy tuple)
expect_light(one_include "#include \"cli_parse/harness.hpp\"\n" ${heavy} thread mutex
  condition_variable)
