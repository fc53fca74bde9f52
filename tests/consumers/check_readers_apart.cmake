# A program that links only the parser (cli_parse::cmdline) cannot include a
# header of the readers: the compiler stops at the include, before any link.
# The same file compiles for a program that links cli_parse::cmdline_readers.
# Both are compiled with the commands the build would run (from
# compile_commands.json), syntax only, so no library needs building; once with
# the libraries as a subdirectory of the consumer, once as the package
# installed under PREFIX.
# Variables: WORK, SOURCE_ROOT, PREFIX, GENERATOR, COMPILER.

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE "${WORK}")

# Compiles the file as the build would for `target`; status and output as run().
function(compile_for target build)
  file(READ "${build}/compile_commands.json" commands)
  string(JSON count LENGTH "${commands}")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON command GET "${commands}" ${i} command)
    string(JSON directory GET "${commands}" ${i} directory)
    if(command MATCHES "/${target}\\.dir/")
      separate_arguments(arguments UNIX_COMMAND "${command}")
      run_in("${directory}" ${arguments} -fsyntax-only)
      set(status "${status}" PARENT_SCOPE)
      set(err "${err}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no compile command for ${target} in ${build}/compile_commands.json")
endfunction()

foreach(way subdirectory package)
  set(build "${WORK}/${way}")
  run("${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/readers_apart" -B "${build}"
      -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${COMPILER}" "-DCLI_PARSE_SOURCE_DIR=${SOURCE_ROOT}"
      "-DCLI_PARSE_FROM=${way}" "-DCMAKE_PREFIX_PATH=${PREFIX}"
      -DCMAKE_BUILD_TYPE= -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
  expect_status(0 "configuring readers_apart (${way})")

  compile_for(with_readers "${build}")
  expect_status(0 "compiling uses_readers.cpp for a program that links cmdline_readers (${way})")
  compile_for(parser_only "${build}")
  if(status EQUAL 0)
    message(FATAL_ERROR "a program that links only cli_parse::cmdline (${way}) compiled "
      "#include \"cmdline_readers/manifest.hpp\"")
  endif()
  expect_in("${err}" "cmdline_readers/manifest.hpp")
  message(STATUS "linking only cli_parse::cmdline (${way}), the include fails:\n${err}")
endforeach()
