# `cpack -G DEB` of the build BUILD makes a package whose files, unpacked,
# are a tree that find_package finds: examples/ configures against it (the
# package's targets file checks that every library it names is there). The
# files are those cmake --install installs, which consumers.package builds
# against and runs. Unpacked with dpkg-deb -x rather than installed, so the
# machine stays as it was.
# Variables: BUILD, CPACK, DPKG_DEB, VERSION, WORK, SOURCE_ROOT, GENERATOR,
# COMPILER.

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
    usr/include/cli_parse/cmdline/cli_parse/cmdline/cmdline.hpp usr/lib/libcli_parse_harness.a)
  if(NOT EXISTS "${WORK}/root/${file}")
    message(FATAL_ERROR "the package has no /${file}")
  endif()
endforeach()

run("${CMAKE_COMMAND}" -S "${SOURCE_ROOT}/examples" -B "${WORK}/examples" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${COMPILER}" -DCLI_PARSE_FROM=package
    "-DCMAKE_PREFIX_PATH=${WORK}/root/usr")
expect_status(0 "configuring examples/ against the unpacked package")
file(READ "${WORK}/examples/CMakeCache.txt" cache)
expect_in("${cache}" "cli_parse_DIR:PATH=${WORK}/root/usr/lib/cmake/cli_parse\n")
