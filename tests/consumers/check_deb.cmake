# `cpack -G DEB` of the build BUILD makes a package that, unpacked, is a tree
# the examples find with find_package, build against and run (the checks of
# check_examples.cmake, with PREFIX at the unpacked /usr). Unpacked with
# dpkg-deb -x rather than installed, so the machine stays as it was.
# Variables: BUILD, CPACK, DPKG_DEB, WORK, and those of check_examples.cmake.

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE "${WORK}")
run("${CPACK}" -G DEB -B "${WORK}/package" --config "${BUILD}/CPackConfig.cmake")
expect_status(0 "cpack -G DEB")
file(GLOB debs "${WORK}/package/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} .deb files: ${debs}")
endif()
run("${DPKG_DEB}" --field "${debs}" Package Version Depends)
expect_status(0 "dpkg-deb --field")
expect_in("${out}" "Package: cli-parse\nVersion: ${VERSION}\n")
run("${DPKG_DEB}" -x "${debs}" "${WORK}/root")
expect_status(0 "dpkg-deb -x")
foreach(file usr/bin/quib usr/lib/cmake/cli_parse/cli_parseConfig.cmake
    usr/include/cli_parse/cmdline/cmdline.hpp usr/lib/libcli_parse_harness.a)
  if(NOT EXISTS "${WORK}/root/${file}")
    message(FATAL_ERROR "the package has no /${file}")
  endif()
endforeach()

run("${CMAKE_COMMAND}" -D WAY=package -D "PREFIX=${WORK}/root/usr" -D "WORK=${WORK}/examples"
    -D "SOURCE_ROOT=${SOURCE_ROOT}" -D "GENERATOR=${GENERATOR}" -D "COMPILER=${COMPILER}"
    -D "CTEST=${CTEST}" -P "${CMAKE_CURRENT_LIST_DIR}/check_examples.cmake")
expect_status(0 "the examples against the unpacked package")
