# The installed pkg-config files: each layer's resolves, and names its own
# library and include folder and those of the layers below it; the parser example (todo) builds
# with what cli_parse_cmdline gives, and runs.
# Variables: PKG_CONFIG, PREFIX, LIBDIR, SOURCE_ROOT, COMPILER, WORK.

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

set(ENV{PKG_CONFIG_PATH} "${PREFIX}/${LIBDIR}/pkgconfig")
set(cases
  "failure|failure"
  "text|text"
  "cmdline|cmdline;failure;text"
  "cmdline_readers|cmdline_readers;cmdline;failure;text"
  "cli|cli;cmdline;failure;text"
  "harness|harness;failure;text"
  "harness_main|harness_main;harness;failure;text"
  "gtest|gtest;harness;failure;text"
  "gtest_main|gtest_main;gtest;harness;failure;text")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(POP_FRONT case layer)
  run("${PKG_CONFIG}" --print-errors --cflags --libs cli_parse_${layer})
  expect_status(0 "pkg-config cli_parse_${layer}")
  foreach(needed IN LISTS case)
    expect_in("${out} " "-lcli_parse_${needed} ")
    if(NOT needed MATCHES "_main$")  # a library without headers
      expect_in("${out} " "/include/cli_parse/${needed} ")
    endif()
  endforeach()
endforeach()

run("${PKG_CONFIG}" --cflags --libs cli_parse_cmdline)
separate_arguments(flags UNIX_COMMAND "${out}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
run("${COMPILER}" -std=c++20 "${SOURCE_ROOT}/examples/todo/todo.cpp" ${flags} -o "${WORK}/todo")
expect_status(0 "compiling todo with pkg-config's flags")
run("${WORK}/todo" add "from pkg-config" -p 2)
expect_status(0 "todo built with pkg-config's flags")
expect_in("${out}" "added \"from pkg-config\" with priority 2\n")
