# Project-wide options and the INTERFACE targets every layer links against.
# Flags go through these targets, never through global variables, so that a
# target's warnings and sanitizers are visible in its link line. The targets
# carry the project's prefix, so a parent project's own `project_options` and
# the like never clash with them; the libraries link them only inside this
# build ($<BUILD_INTERFACE:...>), so none of these flags reaches a consumer.

# CI builds of this project treat warnings as errors; a developer build only
# shows them, and so does a build that takes this project in as a subproject.
if(PROJECT_IS_TOP_LEVEL AND DEFINED ENV{CI} AND NOT "$ENV{CI}" STREQUAL ""
   AND NOT "$ENV{CI}" STREQUAL "false")
  set(_werror_default ON)
else()
  set(_werror_default OFF)
endif()
option(CLI_PARSE_WERROR "Treat compiler warnings as errors" ${_werror_default})
set(CLI_PARSE_SANITIZE "" CACHE STRING
    "Sanitizers to build with: empty, 'address,undefined' or 'thread'")

add_library(cli_parse_warnings INTERFACE)
target_compile_options(cli_parse_warnings INTERFACE
  -Wall -Wextra -Wpedantic
  $<$<BOOL:${CLI_PARSE_WERROR}>:-Werror>)

add_library(cli_parse_sanitizers INTERFACE)
if(CLI_PARSE_SANITIZE)
  target_compile_options(cli_parse_sanitizers INTERFACE
    -fsanitize=${CLI_PARSE_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(cli_parse_sanitizers INTERFACE -fsanitize=${CLI_PARSE_SANITIZE})
endif()
# Fuzzing needs clang's libFuzzer. A fuzz build instruments every target for
# coverage, so that a fuzz target sees the branches of the libraries it links,
# not just its own file.
set(CLI_PARSE_FUZZ_ENABLED OFF)
if(CLI_PARSE_BUILD_FUZZ)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
  check_cxx_source_compiles([[
    #include <cstddef>
    #include <cstdint>
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
  ]] CLI_PARSE_HAS_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(CLI_PARSE_HAS_LIBFUZZER)
    set(CLI_PARSE_FUZZ_ENABLED ON)
    target_compile_options(cli_parse_sanitizers INTERFACE -fsanitize=fuzzer-no-link)
  else()
    message(STATUS "fuzz: libFuzzer not found (clang with Debian's libclang-rt-14-dev); "
      "fuzz targets skipped")
  endif()
endif()

# Everything the project builds links this: warnings, sanitizers, and the
# mapping of the source root to "" so that recorded source locations read as
# paths relative to the project root whatever the build folder.
add_library(cli_parse_options INTERFACE)
target_link_libraries(cli_parse_options INTERFACE cli_parse_warnings cli_parse_sanitizers)
target_compile_options(cli_parse_options INTERFACE
  "-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=")

# The product libraries compile as unity sources: their files share most
# headers, and parsing the standard headers is about a second and a half per
# translation unit, close to half of a clean build when every file paid it.
# One batch per library (two for the harness, the largest) still keeps two
# cores busy, since the libraries build side by side. BATCH_SIZE 0 puts the
# whole library in one batch.
option(CLI_PARSE_UNITY_BUILD "Compile the product libraries as unity batches" ON)
function(cli_parse_unity_build target batch_size)
  if(CLI_PARSE_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
  endif()
endfunction()
