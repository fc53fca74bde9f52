# README's pkg-config line, as written there, under a prefix whose name holds
# a space: it compiles the parser example (todo) and the program runs.
# Variables: PREFIX, LIBDIR, SOURCE_ROOT, WORK.

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(STRINGS "${SOURCE_ROOT}/README.md" lines REGEX "pkg-config --cflags --libs cli_parse_cmdline")
if(NOT lines MATCHES "`([^`]*pkg-config --cflags --libs cli_parse_cmdline[^`]*)`")
  message(FATAL_ERROR "README.md shows no pkg-config line in backticks:\n${lines}")
endif()
set(line "${CMAKE_MATCH_1}")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(spaced "${WORK}/a prefix")
file(CREATE_LINK "${PREFIX}" "${spaced}" SYMBOLIC)
file(COPY_FILE "${SOURCE_ROOT}/examples/todo/todo.cpp" "${WORK}/app.cpp")
set(ENV{PKG_CONFIG_PATH} "${spaced}/${LIBDIR}/pkgconfig")
run_in("${WORK}" sh -c "${line} -o app")
expect_status(0 "README's line '${line}' under '${spaced}'")
run("${WORK}/app" add "from README" -p 2)
expect_status(0 "the program README's line built")
expect_in("${out}" "added \"from README\" with priority 2\n")
