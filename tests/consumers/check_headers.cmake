# Compiles each header installed under PREFIX/INCLUDEDIR on its own, with that
# folder as the only include folder besides the system's: a header that
# includes one that was not installed, or that leans on an include it does not
# make itself, fails here, and so does one that warns with the usual warnings
# on. The compilers run two at a time.
# Variables: PREFIX, INCLUDEDIR, COMPILER.

set(root "${PREFIX}/${INCLUDEDIR}")
file(GLOB_RECURSE headers RELATIVE "${root}" "${root}/*.hpp")
if(NOT headers)
  message(FATAL_ERROR "no headers installed under ${root}")
endif()

set(failures "")
function(compile_batch)
  set(commands "")
  foreach(header IN LISTS ARGN)
    list(APPEND commands COMMAND "${COMPILER}" -std=c++20 -fsyntax-only
      -Wall -Wextra -Wpedantic -Werror -I "${root}" -x c++ -include "${header}" /dev/null)
  endforeach()
  # Commands of one execute_process run side by side.
  execute_process(${commands} RESULTS_VARIABLE statuses ERROR_VARIABLE errors)
  set(failed "${failures}")
  foreach(header status IN ZIP_LISTS ARGN statuses)
    if(NOT status EQUAL 0)
      list(APPEND failed "${header}")
    endif()
  endforeach()
  set(failures "${failed}" PARENT_SCOPE)
  if(errors)
    message("${errors}")
  endif()
endfunction()

set(batch "")
foreach(header IN LISTS headers)
  list(APPEND batch "${header}")
  list(LENGTH batch size)
  if(size EQUAL 2)
    compile_batch(${batch})
    set(batch "")
  endif()
endforeach()
if(batch)
  compile_batch(${batch})
endif()
if(failures)
  message(FATAL_ERROR "installed headers that do not compile on their own: ${failures}")
endif()
list(LENGTH headers count)
message(STATUS "${count} installed headers compile on their own")
