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
