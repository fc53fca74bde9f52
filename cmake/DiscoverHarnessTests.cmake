# Registers every test of a harness program as a CTest test of its own, read
# from the program's listing after each build, so the list follows the
# registry without a configure step. Works from any project: this project's
# own build, a project that adds it with add_subdirectory or FetchContent, and
# one that finds the installed package (find_package(cli_parse)), which
# defines both functions below.
#
#   discover_harness_tests(<target>
#                          [PREFIX <prefix>]
#                          [EXTRA_ARGS <arg>...]
#                          [WORKING_DIRECTORY <dir>]
#                          [LABELS <label>...]
#                          [TIMEOUT <seconds>]
#                          [PROPERTIES <name> <value>...]
#                          [SOURCE_ROOT <dir>]
#                          [DISCOVERY_TIMEOUT <seconds>])
#
# adds the test `<prefix><name>` (default prefix: "<target>.") running
# `<program> --exact --fail-if-no-tests <extra args> -- <name>` for each
# listed test (so that extra args that leave the test out fail it rather than
# pass it with nothing run), with
#  - DEF_SOURCE_LINE "<file>:<line>" of the test's name, for IDEs that jump to
#    a test from CTest's list (a relative file is taken from SOURCE_ROOT, by
#    default the calling project's source folder; a relative SOURCE_ROOT is
#    taken from the calling folder, and "." and ".." in it are resolved);
#  - TIMEOUT (default 60 seconds);
#  - DISABLED for a test the registry marks ignored, so that CTest shows it
#    as not run instead of passed;
#  - LABELS, WORKING_DIRECTORY and any further PROPERTIES given.
# Every test the program lists is registered, whatever its name holds, and
# every text reaches CTest as written: none is read as CMake code. Each
# argument is taken as one word, as given, also when it holds ';' or '['.
# A configure with other arguments takes effect at the next CTest run; only
# a change of the registry needs a build.
# It also calls harness_relative_source_paths(<target> SOURCE_ROOT <dir>), so
# that the program's failure reports and listing name its files relative to
# SOURCE_ROOT. The listing starts at its opening line, so that what the
# program prints before it does no harm. A listing that fails, or holds a
# line that is no test of a listing, fails the build of <target>, naming the
# program (and the line); until a listing succeeds, CTest has the one test
# <target>_NOT_BUILT, which fails naming the target to build, and runs the
# tests of other programs as ever.
#
#   harness_relative_source_paths(<target> [SOURCE_ROOT <dir>])
#
# makes the source positions that <target>'s own files record (test names,
# failed checks) read as paths relative to SOURCE_ROOT (default: the calling
# project's source folder), whatever folder the project is built from: with
# g++ and clang++, -fmacro-prefix-map=<dir>/= on <target>'s sources. Call it
# for a library of test helpers whose checks can fail.
#
# Run as a script (cmake -P) this file does the listing itself, given
# TEST_EXECUTABLE, OUTPUT_FILE and DISCOVERY_TIMEOUT.

# The functions below keep the policies of this file, whatever the including
# project's are (include() gives it a policy scope of its own).
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
else()
  cmake_policy(VERSION 3.19...3.25)
endif()

# `text` as CMake code that gives it back exactly as the arguments of
# string(CONCAT): bracket arguments that no ']=...]' in the text can close,
# with a carriage return, which reading a file would drop before a line feed,
# as the quoted "\r" between them.
function(_harness_cmake_text text result)
  set(code "")
  set(rest "${text}")
  while(TRUE)
    string(FIND "${rest}" "\r" at)
    if(at EQUAL -1)
      set(piece "${rest}")
    else()
      string(SUBSTRING "${rest}" 0 ${at} piece)
      math(EXPR at "${at} + 1")
      string(SUBSTRING "${rest}" ${at} -1 rest)
    endif()
    set(level "=")
    while(TRUE)
      string(FIND "${piece}" "]${level}]" closes)
      if(closes EQUAL -1)
        break()
      endif()
      string(APPEND level "=")
    endwhile()
    # A line feed right after the opening bracket is not part of the text.
    if(piece MATCHES "^\n")
      set(piece "\n${piece}")
    endif()
    string(APPEND code "[${level}[${piece}]${level}]")
    if(at EQUAL -1)
      break()
    endif()
    string(APPEND code " \"\\r\" ")
  endwhile()
  set(${result} "${code}" PARENT_SCOPE)
endfunction()

# The line `string(CONCAT <variable> ...)` that sets `variable` to `text`.
function(_harness_set_text_line variable text result)
  _harness_cmake_text("${text}" code)
  set(${result} "string(CONCAT ${variable} ${code})\n" PARENT_SCOPE)
endfunction()

# The stand-in test of a program not listed yet fails with its message.
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED NOT_LISTED)
  message(FATAL_ERROR "${NOT_LISTED}")
endif()

# A line of the listing as the program wrote it, for a message.
function(_harness_listed_line line result)
  string(REPLACE "\\u003b" ";" line "${line}")
  string(REPLACE "\\u005b" "[" line "${line}")
  string(REPLACE "\\u005d" "]" line "${line}")
  set(${result} "${line}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  foreach(variable TEST_EXECUTABLE OUTPUT_FILE DISCOVERY_TIMEOUT)
    if(NOT DEFINED ${variable})
      message(FATAL_ERROR "DiscoverHarnessTests: ${variable} is not set")
    endif()
  endforeach()

  # The JSON listing carries each test's position; it is an unstable format
  # of the harness's command line, which this script is entitled to use.
  set(ENV{HARNESS_UNSTABLE} 1)
  execute_process(
    COMMAND "${TEST_EXECUTABLE}" -Z unstable-options --format json --list --fail-if-no-tests
    RESULT_VARIABLE status
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    TIMEOUT ${DISCOVERY_TIMEOUT})
  file(REMOVE "${OUTPUT_FILE}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${status}):\n"
      "${listing}${errors}")
  endif()

  # The listing starts at its opening line: what the program printed before
  # it (a banner of its main) is no part of it.
  set(opening "{\"type\":\"suite\",\"event\":\"discovery\"}\n")
  string(FIND "\n${listing}" "\n${opening}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE}: the listing lacks its "
      "opening line ${opening}${listing}")
  endif()
  string(LENGTH "${opening}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${listing}" ${at} -1 listing)

  # What the listing says, as a CMake file that CTest reads (the include file
  # written by discover_harness_tests() adds the tests). The listing is read
  # as a list of its lines, once: ';', '[' and ']', which a list would read
  # as its own syntax, can only stand in the listing's JSON texts, so they are
  # written as the JSON escapes that read back as them.
  string(REPLACE ";" "\\u003b" lines "${listing}")
  string(REPLACE "[" "\\u005b" lines "${lines}")
  string(REPLACE "]" "\\u005d" lines "${lines}")
  string(REGEX REPLACE "\n$" "" lines "${lines}")
  string(REPLACE "\n" ";" lines "${lines}")
  _harness_set_text_line(_harness_program "${TEST_EXECUTABLE}" script)
  set(count 0)
  set(number 1)  # the opening line
  set(listed "")
  set(chunk "")
  set(chunks 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(JSON event ERROR_VARIABLE wrong GET "${line}" event)
    if(NOT wrong AND event STREQUAL "completed")
      string(JSON listed ERROR_VARIABLE wrong GET "${line}" tests)
      if(NOT wrong AND listed MATCHES "^[0-9]+$")
        continue()
      endif()
      set(wrong TRUE)
    elseif(NOT wrong)
      string(JSON name ERROR_VARIABLE wrong_name GET "${line}" name)
      # Not named "ignore": if() reads that word as a false constant.
      string(JSON is_ignored ERROR_VARIABLE wrong_ignore GET "${line}" ignore)
      string(JSON source ERROR_VARIABLE wrong_source GET "${line}" source_path)
      string(JSON line_number ERROR_VARIABLE wrong_line GET "${line}" start_line)
      if(NOT event STREQUAL "discovered" OR wrong_name OR wrong_ignore OR wrong_source
         OR wrong_line OR NOT line_number MATCHES "^[0-9]+$")
        set(wrong TRUE)
      endif()
    endif()
    if(wrong)
      _harness_listed_line("${line}" shown)
      message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE}: line ${number} of its "
        "listing is no test of a listing:\n${shown}")
    endif()
    # CMake's texts end at a NUL character: such a name cannot be run. (An
    # escaped backslash comes off first, so that "\\u0000" is not one.)
    string(REPLACE "\\\\" "" escapes "${line}")
    string(FIND "${escapes}" "\\u0000" nul)
    if(NOT nul EQUAL -1)
      _harness_listed_line("${line}" shown)
      message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE}: line ${number} of its "
        "listing holds a NUL character, which CTest cannot pass on:\n${shown}")
    endif()
    math(EXPR count "${count} + 1")
    # A text without ']' or a carriage return, not starting with a line
    # feed, is one bracket argument as it stands; only other texts take the
    # long way.
    foreach(field name source)
      string(FIND "${${field}}" "]" bracket)
      string(FIND "${${field}}" "\r" return)
      if(bracket EQUAL -1 AND return EQUAL -1 AND NOT "${${field}}" MATCHES "^\n")
        set(code "string(CONCAT _harness_${field}_${count} [=[${${field}}]=])\n")
      else()
        _harness_set_text_line(_harness_${field}_${count} "${${field}}" code)
      endif()
      string(APPEND chunk "${code}")
    endforeach()
    if(is_ignored)
      set(is_ignored TRUE)
    else()
      set(is_ignored FALSE)
    endif()
    string(APPEND chunk "set(_harness_line_${count} ${line_number})\n"
      "set(_harness_ignored_${count} ${is_ignored})\n")
    # Appending to one long text copies it each time: the script grows by
    # chunks of a bounded size, so that the listing is read in linear time.
    string(LENGTH "${chunk}" length)
    if(length GREATER 65536)
      math(EXPR chunks "${chunks} + 1")
      set(chunk_${chunks} "${chunk}")
      set(chunk "")
    endif()
  endforeach()
  if(listed STREQUAL "")
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE}: the listing ends without "
      "its closing line:\n${listing}")
  elseif(NOT listed EQUAL count)
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE}: the listing shows ${count} "
      "tests but counts ${listed}")
  endif()
  math(EXPR chunks "${chunks} + 1")
  set(chunk_${chunks} "${chunk}set(_harness_count ${count})\n")
  file(WRITE "${OUTPUT_FILE}" "${script}")
  foreach(i RANGE 1 ${chunks})
    file(APPEND "${OUTPUT_FILE}" "${chunk_${i}}")
  endforeach()
  return()
endif()

# `dir` as an absolute, normal path (relative to the calling folder) without
# a closing '/'.
function(_harness_normal_root dir result)
  cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
  string(REGEX REPLACE "/+$" "" dir "${dir}")
  set(${result} "${dir}" PARENT_SCOPE)
endfunction()

function(harness_relative_source_paths target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE_ROOT" "")
  if(NOT arg_SOURCE_ROOT)
    set(arg_SOURCE_ROOT "${PROJECT_SOURCE_DIR}")
  endif()
  # The compilers record each file's path as CMake gives it, absolute and
  # normal: the root must be too, or "src/../" would keep it from matching.
  _harness_normal_root("${arg_SOURCE_ROOT}" root)
  # Within the generator expression the folder is text, whatever it holds.
  string(REPLACE ">" "$<ANGLE-R>" root "${root}")
  string(REPLACE "," "$<COMMA>" root "${root}")
  string(REPLACE ";" "$<SEMICOLON>" root "${root}")
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang,AppleClang>:-fmacro-prefix-map=${root}/=>")
endfunction()

function(discover_harness_tests target)
  # The arguments one by one, as given: a list would split a word at ';'
  # and join words around a '['.
  set(single PREFIX DISCOVERY_TIMEOUT TIMEOUT WORKING_DIRECTORY SOURCE_ROOT)
  set(multiple EXTRA_ARGS LABELS PROPERTIES)
  set(keyword "")
  foreach(name IN LISTS multiple)
    set(count_${name} 0)
  endforeach()
  if(ARGC GREATER 1)
    math(EXPR last "${ARGC} - 1")
    foreach(i RANGE 1 ${last})
      set(word "${ARGV${i}}")
      if(word IN_LIST single OR word IN_LIST multiple)
        set(keyword "${word}")
      elseif(keyword IN_LIST single)
        set(arg_${keyword} "${word}")
        set(keyword "")
      elseif(keyword IN_LIST multiple)
        math(EXPR count_${keyword} "${count_${keyword}} + 1")
        set(arg_${keyword}_${count_${keyword}} "${word}")
      else()
        message(FATAL_ERROR "discover_harness_tests(${target}): unexpected argument '${word}'")
      endif()
    endforeach()
  endif()
  if(NOT DEFINED arg_PREFIX)
    set(arg_PREFIX "${target}.")
  endif()
  if(NOT arg_DISCOVERY_TIMEOUT)
    set(arg_DISCOVERY_TIMEOUT 60)
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 60)
  endif()
  if(NOT arg_SOURCE_ROOT)
    set(arg_SOURCE_ROOT "${PROJECT_SOURCE_DIR}")
  endif()
  _harness_normal_root("${arg_SOURCE_ROOT}" arg_SOURCE_ROOT)
  harness_relative_source_paths(${target} SOURCE_ROOT "${arg_SOURCE_ROOT}")

  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_listing.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}"
      -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
      -D "OUTPUT_FILE=${tests_file}"
      -D "DISCOVERY_TIMEOUT=${arg_DISCOVERY_TIMEOUT}"
      -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
    BYPRODUCTS "${tests_file}"
    COMMENT "Listing the tests of ${target}"
    VERBATIM)

  # CTest reads this on every run: the tests of the last listing, with the
  # settings of the last configure. Every text is a variable of its own, used
  # quoted, so that it is one word whatever it holds. Before the first build,
  # or after a failed listing, there is no list: the one test
  # <target>_NOT_BUILT fails and says what to build, and the other programs'
  # tests run as they would.
  set(code "# Written by discover_harness_tests(${target}); CTest reads it on every run.\n")
  _harness_set_text_line(_harness_listed "${tests_file}" line)
  string(APPEND code "${line}")
  _harness_set_text_line(_harness_unlisted "The tests of the program ${target} have not been \
listed: build the target ${target}, whose build lists them." line)
  string(APPEND code "${line}")
  foreach(variable CMAKE_COMMAND CMAKE_CURRENT_FUNCTION_LIST_FILE)
    _harness_set_text_line(_harness_${variable} "${${variable}}" line)
    string(APPEND code "${line}")
  endforeach()
  _harness_set_text_line(_harness_not_built "${target}_NOT_BUILT" line)
  string(APPEND code "${line}"
    "if(NOT EXISTS \"\${_harness_listed}\")\n"
    "  add_test(\"\${_harness_not_built}\" \"\${_harness_CMAKE_COMMAND}\"\n"
    "    -D \"NOT_LISTED=\${_harness_unlisted}\" -P \"\${_harness_CMAKE_CURRENT_FUNCTION_LIST_FILE}\")\n"
    "  return()\n"
    "endif()\n"
    "include(\"\${_harness_listed}\")\n")
  foreach(variable PREFIX TIMEOUT WORKING_DIRECTORY SOURCE_ROOT)
    _harness_set_text_line(_harness_${variable} "${arg_${variable}}" line)
    string(APPEND code "${line}")
  endforeach()
  set(extra_args "")
  if(count_EXTRA_ARGS GREATER 0)
    foreach(i RANGE 1 ${count_EXTRA_ARGS})
      _harness_set_text_line(_harness_extra_arg_${i} "${arg_EXTRA_ARGS_${i}}" line)
      string(APPEND code "${line}")
      string(APPEND extra_args " \"\${_harness_extra_arg_${i}}\"")
    endforeach()
  endif()
  set(labels "")
  if(count_LABELS GREATER 0)
    foreach(i RANGE 1 ${count_LABELS})
      if(i GREATER 1)
        string(APPEND labels ";")
      endif()
      string(APPEND labels "${arg_LABELS_${i}}")
    endforeach()
    _harness_set_text_line(_harness_labels "${labels}" line)
    string(APPEND code "${line}")
  endif()
  set(properties "")
  if(count_PROPERTIES GREATER 0)
    foreach(i RANGE 1 ${count_PROPERTIES})
      _harness_set_text_line(_harness_property_${i} "${arg_PROPERTIES_${i}}" line)
      string(APPEND code "${line}")
      string(APPEND properties " \"\${_harness_property_${i}}\"")
    endforeach()
  endif()

  # The properties in the order of the list at the top: PROPERTIES last, so
  # that they can change the others.
  string(APPEND code
    "if(_harness_count GREATER 0)\n"
    "  foreach(_harness_i RANGE 1 \${_harness_count})\n"
    "    set(_harness_name \"\${_harness_name_\${_harness_i}}\")\n"
    "    set(_harness_test \"\${_harness_PREFIX}\${_harness_name}\")\n"
    "    set(_harness_source \"\${_harness_source_\${_harness_i}}\")\n"
    "    if(NOT IS_ABSOLUTE \"\${_harness_source}\")\n"
    "      set(_harness_source \"\${_harness_SOURCE_ROOT}/\${_harness_source}\")\n"
    "    endif()\n"
    "    add_test(\"\${_harness_test}\" \"\${_harness_program}\" --exact --fail-if-no-tests${extra_args} --\n"
    "      \"\${_harness_name}\")\n"
    "    set_tests_properties(\"\${_harness_test}\" PROPERTIES\n"
    "      DEF_SOURCE_LINE \"\${_harness_source}:\${_harness_line_\${_harness_i}}\"\n"
    "      SKIP_RETURN_CODE 77\n"
    "      TIMEOUT \"\${_harness_TIMEOUT}\")\n")
  if(NOT "${labels}" STREQUAL "")
    string(APPEND code "    set_tests_properties(\"\${_harness_test}\" PROPERTIES\n"
      "      LABELS \"\${_harness_labels}\")\n")
  endif()
  if(NOT "${arg_WORKING_DIRECTORY}" STREQUAL "")
    string(APPEND code "    set_tests_properties(\"\${_harness_test}\" PROPERTIES\n"
      "      WORKING_DIRECTORY \"\${_harness_WORKING_DIRECTORY}\")\n")
  endif()
  string(APPEND code
    "    if(_harness_ignored_\${_harness_i})\n"
    "      set_tests_properties(\"\${_harness_test}\" PROPERTIES DISABLED TRUE)\n"
    "    endif()\n")
  if(NOT "${properties}" STREQUAL "")
    string(APPEND code
      "    set_tests_properties(\"\${_harness_test}\" PROPERTIES${properties})\n")
  endif()
  string(APPEND code
    "  endforeach()\n"
    "endif()\n")
  file(WRITE "${include_file}" "${code}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
