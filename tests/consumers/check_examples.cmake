# Builds examples/ in WORK as a project of its own, taking cli_parse in the
# way WAY names, and checks what its user gets:
#   package       find_package against PREFIX, where install.tree installed this build
#   subdirectory  add_subdirectory of this source tree
#   fetch         FetchContent cloning this repository at its current commit
# - the build compiles, of cli_parse, only the layers the examples link
#   (failure, text, cmdline, harness, gtest): no program, test or benchmark, not the
#   grammar; none at all from the package;
# - none of cli_parse's own build flags (-Werror, -Wpedantic, its prefix map)
#   reaches the examples' compile lines, even with CI set;
# - the examples' own target `project_options` does not clash;
# - CTest lists the harness example's tests by name and label, each row of its
#   table a test of its own, each with its source line, time limit and
#   properties, the ignored one disabled; they pass, each row run as itself,
#   and `ctest --output-junit` writes its file;
# - a failing test's report, and the listing, name the file relative to the
#   examples' root;
# - the inventory example, which uses each form of test the harness has:
#   every case, fixture test, type and combination a CTest test, each run as
#   itself and passing, the one that skips itself shown as skipped;
# - the GoogleTest suite (scores), linked with cli_parse::gtest_main: each
#   test discovered, run as itself and passing;
# - the to-do program: defaults, typed values, help and a typed error;
# - the thumbnail maker: a negative number, a count, a choice refused with a
#   tip, a setting from the environment (every case it promises is
#   tests/examples, on this tree's own build of it);
# - the version control tool: every case it promises (tests/examples/vcs_cases.py).
# Variables: WAY, WORK, SOURCE_ROOT, PREFIX, GENERATOR, COMPILER, CTEST.

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

set(examples "${SOURCE_ROOT}/examples")
set(configure_args
  -D CLI_PARSE_FROM=${WAY} -D CMAKE_BUILD_TYPE= -D CMAKE_EXPORT_COMPILE_COMMANDS=ON)
if(WAY STREQUAL "package")
  list(APPEND configure_args "-DCMAKE_PREFIX_PATH=${PREFIX}")
  set(cli_parse_build "")
elseif(WAY STREQUAL "subdirectory")
  set(cli_parse_build "${WORK}/cli_parse/")
  set(cli_parse_root "${SOURCE_ROOT}")
elseif(WAY STREQUAL "fetch")
  run(git -C "${SOURCE_ROOT}" rev-parse HEAD)
  expect_status(0 "finding the current commit")
  string(STRIP "${out}" commit)
  list(APPEND configure_args "-DCLI_PARSE_GIT_TAG=${commit}")
  run(git -C "${SOURCE_ROOT}" status --porcelain --untracked-files=no)
  if(NOT out STREQUAL "")
    message(STATUS "FetchContent builds the commit ${commit}; changes not committed are not in it")
  endif()
  set(cli_parse_build "${WORK}/_deps/cli_parse-build/")
  set(cli_parse_root "${WORK}/_deps/cli_parse-src")
else()
  message(FATAL_ERROR "WAY is '${WAY}': package, subdirectory or fetch")
endif()

# A CI machine's setting: a subproject must not take it as its own.
set(ENV{CI} true)
file(REMOVE_RECURSE "${WORK}")
run("${CMAKE_COMMAND}" -S "${examples}" -B "${WORK}" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${COMPILER}" ${configure_args})
expect_status(0 "configuring examples/ (${WAY})")
run("${CMAKE_COMMAND}" --build "${WORK}" --parallel 2)
expect_status(0 "building examples/ (${WAY})")

# What was compiled: the examples, and of cli_parse only the linked layers.
string(REGEX MATCHALL "Building CXX object [^\n]+" compiled "${out}")
set(layers_compiled "")
foreach(line IN LISTS compiled)
  string(REGEX REPLACE "^Building CXX object " "" object "${line}")
  if(object MATCHES "^(todo|thumbs|vcs|initials|inventory|scores)/")
    continue()
  endif()
  if(cli_parse_build STREQUAL "")
    message(FATAL_ERROR "built against the package, the build compiled ${object}")
  endif()
  string(FIND "${WORK}/${object}" "${cli_parse_build}" at)
  if(NOT at EQUAL 0 OR NOT object MATCHES "/(src/failure|src/text|src/cmdline|harness|gtest)/CMakeFiles/")
    message(FATAL_ERROR "the build compiled ${object}, which the examples do not need")
  endif()
  string(REGEX MATCH "cli_parse_[a-z]+\\.dir" layer "${object}")
  list(APPEND layers_compiled ${layer})
endforeach()
if(NOT cli_parse_build STREQUAL "")
  foreach(layer failure text cmdline harness gtest)
    if(NOT "cli_parse_${layer}.dir" IN_LIST layers_compiled)
      message(FATAL_ERROR "the ${WAY} build did not compile cli_parse's ${layer}:\n${out}")
    endif()
  endforeach()
endif()

# The examples' compile lines carry none of cli_parse's own flags.
file(READ "${WORK}/compile_commands.json" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON command GET "${commands}" ${i} command)
  string(JSON file GET "${commands}" ${i} file)
  string(FIND "${command}" "-Werror" werror)
  if(NOT werror EQUAL -1)
    message(FATAL_ERROR "-Werror with CI set, in a build that is not cli_parse's own: ${command}")
  endif()
  string(FIND "${file}" "${examples}/" in_examples)
  if(in_examples EQUAL 0)
    expect_not_in("${command}" "-Wpedantic")
    if(DEFINED cli_parse_root)
      expect_not_in("${command}" "-fmacro-prefix-map=${cli_parse_root}/=")
    endif()
  endif()
endforeach()

# Stops unless the last CTest run ran `count` programs of one test each.
function(expect_single_runs count)
  string(REGEX MATCHALL "running 1 test\n" runs "${out}")
  list(LENGTH runs runs)
  if(NOT runs EQUAL ${count})
    message(FATAL_ERROR "expected ${count} runs of one test each:\n${out}")
  endif()
endfunction()

# CTest: the tests by name, each row of the table `names` one, selected by label.
set(initials_tests empty_name digits_rejected hyphenated_name "names/Ada Lovelace"
  "names/grace hopper" "names/Alan Mathison  Turing")
run("${CTEST}" --test-dir "${WORK}" -N -L harness)
foreach(name IN LISTS initials_tests)
  expect_in("${out}" ": initials.${name}")
endforeach()
expect_in("${out}" "Total Tests: 6")
run("${CTEST}" --test-dir "${WORK}" -N -L no_such_label)
expect_in("${out}" "Total Tests: 0")

# Each test takes the time limit and properties given; the ignored one is disabled.
run("${CTEST}" --test-dir "${WORK}" --show-only=json-v1)
string(JSON count LENGTH "${out}" tests)
math(EXPR last "${count} - 1")
set(seen "")
foreach(i RANGE ${last})
  string(JSON name GET "${out}" tests ${i} name)
  string(JSON properties GET "${out}" tests ${i} properties)
  if(NOT name MATCHES "^initials\\.")
    continue()
  endif()
  list(APPEND seen ${name})
  string(JSON property_count LENGTH "${properties}")
  math(EXPR last_property "${property_count} - 1")
  set(timeout "")
  set(environment "")
  set(disabled OFF)
  foreach(p RANGE ${last_property})
    string(JSON property_name GET "${properties}" ${p} name)
    string(JSON value GET "${properties}" ${p} value)
    if(property_name STREQUAL "TIMEOUT")
      set(timeout "${value}")
    elseif(property_name STREQUAL "ENVIRONMENT")
      set(environment "${value}")
    elseif(property_name STREQUAL "DISABLED")
      set(disabled "${value}")
    endif()
  endforeach()
  set(expected_disabled OFF)
  if(name STREQUAL "initials.hyphenated_name")
    set(expected_disabled ON)
  endif()
  if(NOT timeout EQUAL 30 OR NOT environment MATCHES "NO_COLOR=1"
     OR NOT disabled STREQUAL expected_disabled)
    message(FATAL_ERROR "${name}: TIMEOUT '${timeout}', ENVIRONMENT '${environment}', "
      "DISABLED '${disabled}'; expected 30, NO_COLOR=1, ${expected_disabled}")
  endif()
endforeach()
list(LENGTH seen seen)
if(NOT seen EQUAL 6)
  message(FATAL_ERROR "expected the 6 tests of initials_test:\n${out}")
endif()
# CTest of this version keeps DEF_SOURCE_LINE out of that listing: read the
# test definitions it loads instead.
set(source "${examples}/initials/initials_test.cpp")
line_of("${source}" "harness::table(" names_line)
run("${CMAKE_COMMAND}" -D "INCLUDE=${WORK}/initials/initials_test_include.cmake"
  -D "WANTED=initials.names/grace hopper" -D "OUTPUT=${WORK}/def_source_line"
  -P "${CMAKE_CURRENT_LIST_DIR}/def_source_line.cmake")
expect_status(0 "reading the test definitions of initials_test")
file(READ "${WORK}/def_source_line" names_source_line)
if(NOT names_source_line STREQUAL "${source}:${names_line}")
  message(FATAL_ERROR "DEF_SOURCE_LINE of a row of initials.names: '${names_source_line}', "
    "expected '${source}:${names_line}'")
endif()

# A run: passed, the ignored one not run, CTest's JUnit file written.
run("${CTEST}" --test-dir "${WORK}" --output-junit "${WORK}/ctest.xml")
expect_status(0 "ctest in the examples (${WAY})")
expect_in("${out}" "initials.names/Alan Mathison  Turing ")
expect_in("${out}" "Passed")
expect_in("${out}" "Not Run (Disabled)")
file(READ "${WORK}/ctest.xml" junit)
expect_in("${junit}" "name=\"initials.names/grace hopper\"")
expect_in("${junit}" "status=\"disabled\"")
# Each row's CTest test runs that row, and it alone.
run("${CTEST}" --test-dir "${WORK}" -V -R "^initials\\.names/")
expect_status(0 "ctest -R initials.names/ (${WAY})")
foreach(row "Ada Lovelace" "grace hopper" "Alan Mathison  Turing")
  expect_in("${out}" "test names/${row} ... ok\n")
endforeach()
expect_single_runs(3)

# Positions relative to the examples' root: a failing test, and the listing.
line_of("${source}" "HARNESS_CHECK(initials(\"Jean-Paul" check_line)
run("${WORK}/initials/initials_test" --ignored --color never)
expect_status(101 "running the ignored test")
expect_in("${out}" "panicked at initials/initials_test.cpp:${check_line}:3:\n")
string(CONCAT message "assertion `left == right` failed: initials(\"Jean-Paul Sartre\") == "
  "\"JPS\"\n  left: \"JS\"\n right: \"JPS\"\n")
expect_in("${out}" "${message}")
set(ENV{HARNESS_UNSTABLE} 1)
run("${WORK}/initials/initials_test" -Z unstable-options --format json --list)
unset(ENV{HARNESS_UNSTABLE})
expect_status(0 "listing initials_test")
expect_in("${out}" "\"source_path\":\"initials/initials_test.cpp\"")

# The inventory example: its tests listed by name, run one by one, all passing
# but the one that skips itself, which CTest shows as skipped.
set(inventory_tests Inventory.starts_empty Inventory.adds_and_removes
  Inventory.refuses_to_remove_more_than_it_holds Inventory.refuses_counts_below_one
  Inventory.holds_a_million_items Warehouse.opens_with_every_shelf
  Warehouse.finds_what_an_order_lacks Warehouse.sells_out_a_shelf
  Counts.add_up_in_any_width/int "Counts.add_up_in_any_width/long long"
  "Counts.add_up_in_any_width/unsigned int")
foreach(item bolt nut washer)
  foreach(count 1 7 1000)
    list(APPEND inventory_tests add_and_take_out/${item}/${count})
  endforeach()
endforeach()
run("${CTEST}" --test-dir "${WORK}" -N -L inventory)
foreach(name IN LISTS inventory_tests)
  expect_in("${out}" ": inventory.${name}\n")
endforeach()
expect_in("${out}" "Total Tests: 20\n")
run("${CMAKE_COMMAND}" -E env --unset=INVENTORY_LONG_TESTS
  "${CTEST}" --test-dir "${WORK}" -V -L inventory)
expect_status(0 "ctest -L inventory (${WAY})")
expect_in("${out}" "100% tests passed, 0 tests failed out of 20")
expect_in("${out}" "inventory.Inventory.holds_a_million_items (Skipped)")
foreach(name IN LISTS inventory_tests)
  if(name STREQUAL "Inventory.holds_a_million_items")
    expect_in("${out}" "test ${name} ... skipped, set INVENTORY_LONG_TESTS to run the long tests\n")
  else()
    expect_in("${out}" "test ${name} ... ok\n")
  endif()
endforeach()
expect_single_runs(20)

# The GoogleTest suite on the front end: each test a CTest test, all passing.
run("${CTEST}" --test-dir "${WORK}" -V -L scores)
expect_status(0 "ctest -L scores (${WAY})")
expect_in("${out}" "100% tests passed, 0 tests failed out of 6")
foreach(name Mean.OfNoneThrows Scores.MeanIsTheMiddle Scores.MeanMovesWithAScore
    Some/MeanOfOne.IsTheScore/0 Some/MeanOfOne.IsTheScore/1 Some/MeanOfOne.IsTheScore/2)
  expect_in("${out}" "test ${name} ... ok\n")
endforeach()

# The to-do program.
function(todo_case expected_status stream expected)
  run("${WORK}/todo/todo" ${ARGN})
  expect_status(${expected_status} "todo ${ARGN}")
  if(stream STREQUAL "stdout")
    set(shown "${out}")
    set(other "${err}")
  else()
    set(shown "${err}")
    set(other "${out}")
  endif()
  expect_in("${shown}" "${expected}")
  if(NOT other STREQUAL "")
    message(FATAL_ERROR "todo ${ARGN}: expected nothing on the other stream, got:\n${other}")
  endif()
endfunction()
todo_case(0 stdout "added \"water the plants\" with priority 3\n" add "water the plants")
todo_case(0 stdout "added \"call home\" with priority 1\n" add "call home" -p 1)
todo_case(0 stdout "showing all items\n" list --all)
todo_case(0 stdout "showing open items\n" list)
todo_case(0 stdout "todo 1.0\n" --version)
todo_case(0 stdout "Keeps a to-do list\n\nUsage: todo <COMMAND>\n" --help)
todo_case(0 stdout "Usage: todo add [OPTIONS] <TITLE>\n" help add)
todo_case(0 stdout "  -p, --priority <N>  1 (first) to 5 [default: 3]\n" add --help)
todo_case(2 stderr "error: invalid value 'soon' for '--priority <N>'" add x --priority soon)
todo_case(2 stderr "\nnote: a priority is a whole number\n" add x --priority soon)
todo_case(2 stderr "error: 'todo' requires a subcommand but one was not provided")
todo_case(2 stderr "error: unrecognized subcommand 'remove'" remove x)

# The thumbnail maker, on an input that exists wherever the examples are.
set(image "${examples}/thumbs/thumbs.cpp")
run("${WORK}/thumbs/thumbs" -r -90 -vvv "${image}")
expect_status(0 "thumbs -r -90 -vvv")
expect_in("${out}" "rotate=-90\nfilter=lanczos\nout_dir=.\njobs=4\nverbose=3\noverwrite=false\ninput=${image}\n")
run("${WORK}/thumbs/thumbs" -f lanczo "${image}")
expect_status(2 "thumbs -f lanczo")
expect_in("${err}" "[possible values: nearest, bilinear, lanczos]\n\n  tip: a similar value exists: 'lanczos'")
run("${CMAKE_COMMAND}" -E env THUMBS_JOBS=0 "${WORK}/thumbs/thumbs" "${image}")
expect_status(2 "THUMBS_JOBS=0 thumbs")
expect_in("${err}" "from the environment setting THUMBS_JOBS")

# The version control tool: every case it promises, on this build of it.
find_program(PYTHON3 python3 REQUIRED)
run("${PYTHON3}" "${SOURCE_ROOT}/tests/examples/vcs_cases.py" "${WORK}/vcs/vcs")
expect_status(0 "vcs_cases.py on the ${WAY} build")
