# Installs the build BUILD into a fresh PREFIX and checks what lands there:
#  - each layer's library and public headers (exactly the headers of its
#    include/ folder: nothing internal), the version header, quib, the CMake
#    package (config, version file, targets, discovery module) and the
#    pkg-config files;
#  - no installed package file names this source tree or this build, or
#    carries this project's own build flags (warnings, -Werror, the prefix map);
#  - the version file accepts requests of the same major version up to this
#    version and refuses the others, and the version header says this version.
# Variables: BUILD, SOURCE_ROOT, PREFIX, LIBDIR, INCLUDEDIR,
# BINDIR, VERSION.

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE "${PREFIX}")
run("${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}")
expect_status(0 "cmake --install")

set(layers failure text cmdline cmdline_readers cli harness gtest)
set(package "${PREFIX}/${LIBDIR}/cmake/cli_parse")
set(expected
  "${PREFIX}/${BINDIR}/quib"
  "${PREFIX}/${INCLUDEDIR}/cli_parse/version.hpp"
  "${package}/cli_parseConfig.cmake"
  "${package}/cli_parseConfigVersion.cmake"
  "${package}/cli_parseTargets.cmake"
  "${package}/DiscoverHarnessTests.cmake")
foreach(layer IN LISTS layers)
  list(APPEND expected
    "${PREFIX}/${LIBDIR}/libcli_parse_${layer}.a"
    "${PREFIX}/${LIBDIR}/pkgconfig/cli_parse_${layer}.pc")
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "cmake --install did not install ${file}")
  endif()
endforeach()

# The installed headers are exactly the layers' public ones, each layer's in an
# include folder of its own, and the version.
set(public "cli_parse/version.hpp")
foreach(folder src/failure src/text src/cmdline src/cmdline_readers src/cli harness gtest)
  get_filename_component(layer "${folder}" NAME)
  file(GLOB_RECURSE headers RELATIVE "${SOURCE_ROOT}/${folder}/include"
    "${SOURCE_ROOT}/${folder}/include/*")
  list(TRANSFORM headers PREPEND "${layer}/")
  list(APPEND public ${headers})
endforeach()
file(GLOB_RECURSE installed RELATIVE "${PREFIX}/${INCLUDEDIR}" "${PREFIX}/${INCLUDEDIR}/*")
list(SORT public)
list(SORT installed)
if(NOT installed STREQUAL public)
  message(FATAL_ERROR "installed headers differ from the public ones.\n"
    "installed: ${installed}\npublic: ${public}")
endif()

# What this tree needs for its own build stays in it: the generated package
# files name neither this tree nor its build, nor carry its build flags (the
# discovery module sets a prefix map of the consumer's own root, so only the
# paths are looked for there).
file(GLOB generated "${package}/cli_parse*.cmake" "${PREFIX}/${LIBDIR}/pkgconfig/*.pc")
foreach(file IN LISTS generated "${package}/DiscoverHarnessTests.cmake")
  file(READ "${file}" text)
  set(leaks "${SOURCE_ROOT}" "${BUILD}")
  if(file IN_LIST generated)
    list(APPEND leaks -Werror -Wall -Wextra -Wpedantic -fmacro-prefix-map -fsanitize
      cli_parse_options cli_parse_warnings cli_parse_sanitizers)
  endif()
  foreach(leak IN LISTS leaks)
    string(FIND "${text}" "${leak}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${file} holds '${leak}', which belongs to this project's own build")
    endif()
  endforeach()
endforeach()

# The version file, as find_package consults it: same minor version, up to
# this one.
set(cases
  "0.2|TRUE" "0.2.0|TRUE" "${VERSION}|TRUE"
  "0.1|FALSE" "0|FALSE" "0.3|FALSE" "1.0|FALSE" "1|FALSE")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 wanted)
  list(GET case 1 expected_answer)
  string(REPLACE "." ";" parts "${wanted}")
  list(LENGTH parts count)
  set(PACKAGE_FIND_VERSION "${wanted}")
  set(PACKAGE_FIND_VERSION_COUNT ${count})
  list(APPEND parts 0 0 0)
  list(GET parts 0 PACKAGE_FIND_VERSION_MAJOR)
  list(GET parts 1 PACKAGE_FIND_VERSION_MINOR)
  list(GET parts 2 PACKAGE_FIND_VERSION_PATCH)
  set(PACKAGE_VERSION_COMPATIBLE "")
  include("${package}/cli_parseConfigVersion.cmake")
  if(NOT PACKAGE_VERSION STREQUAL VERSION)
    message(FATAL_ERROR "the version file says ${PACKAGE_VERSION}, the project ${VERSION}")
  endif()
  if((PACKAGE_VERSION_COMPATIBLE AND NOT expected_answer) OR
     (NOT PACKAGE_VERSION_COMPATIBLE AND expected_answer))
    message(FATAL_ERROR "find_package(cli_parse ${wanted}) would be answered "
      "'${PACKAGE_VERSION_COMPATIBLE}', expected ${expected_answer}")
  endif()
endforeach()

file(READ "${PREFIX}/${INCLUDEDIR}/cli_parse/version.hpp" header)
expect_in("${header}" "#define CLI_PARSE_VERSION \"${VERSION}\"")

# The installed front-end runs from there.
run("${PREFIX}/${BINDIR}/quib" send target from --deferred)
expect_status(0 "the installed quib")
expect_in("${out}"
  "Send { target: \"target\", from: Some(\"from\"), reply_to: None, deferred: true }")
