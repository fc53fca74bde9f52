# Helpers for the test programs (cli_parse and its kin) and the programs that
# are timed beside them.

include(CheckLinkerFlag)
check_linker_flag(CXX -static CLI_PARSE_HAS_STATIC_LIBC)

# A whole cli_parse run lasts a few milliseconds, and loading and relocating
# shared libraries at start-up is a large part of that: link statically, the
# C library too where the toolchain has its static form. Sanitizer builds keep
# the shared runtime their interceptors expect.
function(link_test_program_statically target)
  if(CLI_PARSE_SANITIZE)
    return()
  elseif(CLI_PARSE_HAS_STATIC_LIBC)
    target_link_options(${target} PRIVATE -static)
  else()
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

# The command line of the example thumbs (examples/thumbs), which its tests
# here, a benchmark and a fuzz target parse with beside the program itself.
add_library(thumbs_cli STATIC ${PROJECT_SOURCE_DIR}/examples/thumbs/thumbs_cli.cpp)
target_include_directories(thumbs_cli PUBLIC ${PROJECT_SOURCE_DIR}/examples/thumbs)
target_link_libraries(thumbs_cli PUBLIC cli_parse::cmdline PRIVATE cli_parse_options)

# The command line of the example vcs (examples/vcs), which its tests here
# and the compile-time benchmark reach beside the program itself.
add_library(vcs_cli STATIC ${PROJECT_SOURCE_DIR}/examples/vcs/vcs_cli.cpp)
target_include_directories(vcs_cli PUBLIC ${PROJECT_SOURCE_DIR}/examples/vcs)
target_link_libraries(vcs_cli PUBLIC cli_parse::cmdline PRIVATE cli_parse_options)
