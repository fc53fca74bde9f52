# The headers installed under PREFIX/INCLUDEDIR, with the layers' include
# folders (PREFIX/INCLUDEDIR/<layer>) and PREFIX/INCLUDEDIR as the only include
# folders besides the system's:
#  - each one's includes, taken alone, all resolve there: no installed header
#    includes one that was not installed (the preprocessor alone, a tenth of a
#    second per header);
#  - all of them together compile, with the usual warnings as errors.
# Compiling each header alone as well would also catch a header that leans on
# another's includes; that costs about twenty more seconds of compiler time per
# run, so it is left out.
# Variables: PREFIX, INCLUDEDIR, COMPILER, WORK.

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

set(root "${PREFIX}/${INCLUDEDIR}")
file(GLOB layers LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
set(include_flags "")
set(headers "")
foreach(layer IN LISTS layers)
  if(layer STREQUAL "cli_parse")
    continue()  # the version header, found through root itself
  endif()
  list(APPEND include_flags -I "${root}/${layer}")
  file(GLOB_RECURSE layer_headers RELATIVE "${root}/${layer}" "${root}/${layer}/*.hpp")
  list(APPEND headers ${layer_headers})
endforeach()
list(APPEND include_flags -I "${root}")
list(APPEND headers cli_parse/version.hpp)
if(NOT headers)
  message(FATAL_ERROR "no headers installed under ${root}")
endif()

set(unresolved "")
set(all "")
foreach(header IN LISTS headers)
  run("${COMPILER}" -std=c++20 -E ${include_flags} -x c++ -include "${header}" /dev/null -o /dev/null)
  if(NOT status EQUAL 0)
    list(APPEND unresolved "${header}:\n${err}")
  endif()
  string(APPEND all "#include \"${header}\"\n")
endforeach()
if(unresolved)
  list(JOIN unresolved "\n" unresolved)
  message(FATAL_ERROR "installed headers whose includes are not all installed:\n${unresolved}")
endif()

file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/all_headers.cpp" "${all}")
run("${COMPILER}" -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror ${include_flags}
    "${WORK}/all_headers.cpp")
expect_status(0 "compiling every installed header together")
list(LENGTH headers count)
message(STATUS "${count} installed headers")
