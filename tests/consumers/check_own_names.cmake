# A project whose own folders and namespaces are named like the layers builds
# beside the libraries, and its test passes; once with the libraries as a
# subdirectory of the project, once as the package installed under PREFIX.
# Variables: WORK, SOURCE_ROOT, PREFIX, GENERATOR, COMPILER.

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE "${WORK}")
foreach(way subdirectory package)
  set(build "${WORK}/${way}")
  run("${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/own_names" -B "${build}"
      -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${COMPILER}" "-DCLI_PARSE_SOURCE_DIR=${SOURCE_ROOT}"
      "-DCLI_PARSE_FROM=${way}" "-DCMAKE_PREFIX_PATH=${PREFIX}" -DCMAKE_BUILD_TYPE=)
  expect_status(0 "configuring own_names (${way})")
  run("${CMAKE_COMMAND}" --build "${build}")
  expect_status(0 "building own_names (${way})")
  run("${build}/own_names")
  expect_status(0 "running own_names (${way})")
  expect_in("${out}" "test own_names_stand_beside_the_libraries ... ok")
endforeach()
