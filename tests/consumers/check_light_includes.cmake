# A test file pays for the standard headers it includes itself, not for those
# of the harness: a file of checks and declared tests (harness/check.hpp,
# test.hpp and run.hpp) reaches none of the heavy headers below, which the
# harness's value notation and checks do without.
# Variables: SOURCE_ROOT, COMPILER, WORK.

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

set(heavy filesystem memory functional ranges cmath sstream ostream istream iostream locale
    regex map unordered_map tuple variant)

file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/checks.cpp"
  "#include \"cli_parse/harness/check.hpp\"\n"
  "#include \"cli_parse/harness/run.hpp\"\n"
  "#include \"cli_parse/harness/test.hpp\"\n")
run("${COMPILER}" -std=c++20 -E -H -I "${SOURCE_ROOT}/harness/include"
    -I "${SOURCE_ROOT}/src/failure/include" -I "${SOURCE_ROOT}/src/text/include"
    "${WORK}/checks.cpp" -o /dev/null)
expect_status(0 "preprocessing a file of checks")
set(reached "")
foreach(header IN LISTS heavy)
  if(err MATCHES "/${header}\n")
    list(APPEND reached "<${header}>")
  endif()
endforeach()
if(reached)
  list(JOIN reached ", " reached)
  message(FATAL_ERROR "a file of checks includes ${reached}:\n${err}")
endif()
