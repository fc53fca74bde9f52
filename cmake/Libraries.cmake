# The layer libraries as other projects see them, and their installation.
#
# Each layer is a static library named cli_parse_<layer> (so that it clashes
# with no target of a parent project, and installs as libcli_parse_<layer>.a)
# and is used through its namespaced name cli_parse::<layer>: an alias in this
# build, the exported name in the installed package, so a consumer writes the
# same link line whichever way it takes the libraries in.
#
# Installed layout under the prefix (GNUInstallDirs):
#   include/cli_parse/<layer>/cli_parse/<layer>/  each layer's public headers (its
#                                       include/ folder), under an include folder of the
#                                       layer's own
#   include/cli_parse/cli_parse/version.hpp
#   lib/libcli_parse_<layer>.a
#   lib/cmake/cli_parse/                the package: config, version file, targets,
#                                       and DiscoverHarnessTests.cmake
#   lib/pkgconfig/cli_parse_<layer>.pc
#   bin/quib
# A program includes "cli_parse/<layer>/<header>", so that no name of a
# project's own folders (text/, cli/, ...) is taken, and each layer has an
# include folder of its own, which only its target and those that
# link it see: a program that links cli_parse::cmdline alone cannot include a
# header of cli_parse::cmdline_readers, installed as in this build.
# include/cli_parse is every layer's second include folder, for version.hpp;
# it holds no header one folder down.

include(GNUInstallDirs)

set(CLI_PARSE_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CLI_PARSE_INSTALL_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/cli_parse")
set(CLI_PARSE_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/cli_parse")

# The version of the libraries, for code that needs to know it at compile time.
configure_file(${CLI_PARSE_CMAKE_DIR}/version.hpp.in
  ${PROJECT_BINARY_DIR}/include/cli_parse/version.hpp @ONLY)

# cli_parse_library(<target> <layer> DESCRIPTION <text> [NO_HEADERS]
#                   [REQUIRES <layer>...] [LIBS <flag>...])
#
# Makes <target>, a static library whose public headers are in include/ of the
# current folder (none with NO_HEADERS), the layer cli_parse::<layer>: alias,
# exported name, include folders for this build and for the installed one, its
# public links to the layers it REQUIRES, the project's build flags for its own
# sources only, and, with CLI_PARSE_INSTALL, its installation and its
# pkg-config file (DESCRIPTION: one line about the layer; REQUIRES: the layers
# below it that its headers and code use, the one place they are written;
# LIBS: system libraries it needs at link time).
#
# In a build that takes this project in as a subproject, the libraries are
# left out of `all`: the parent's build compiles only the layers it links.
function(cli_parse_library target layer)
  cmake_parse_arguments(PARSE_ARGV 2 arg "NO_HEADERS" "DESCRIPTION" "REQUIRES;LIBS")
  add_library(cli_parse::${layer} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${layer})
  if(NOT arg_NO_HEADERS)
    target_include_directories(${target} PUBLIC
      $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
      $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>)
  endif()
  foreach(required IN LISTS arg_REQUIRES)
    target_link_libraries(${target} PUBLIC cli_parse::${required})
  endforeach()
  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:cli_parse_options>)
  target_compile_features(${target} PUBLIC cxx_std_20)
  if(NOT PROJECT_IS_TOP_LEVEL AND NOT CLI_PARSE_INSTALL)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  if(NOT CLI_PARSE_INSTALL)
    return()
  endif()

  if(arg_NO_HEADERS)
    install(TARGETS ${target} EXPORT cli_parseTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
    set(PC_CFLAGS "")
  else()
    install(TARGETS ${target} EXPORT cli_parseTargets
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
      INCLUDES DESTINATION ${CLI_PARSE_INSTALL_INCLUDEDIR}/${layer} ${CLI_PARSE_INSTALL_INCLUDEDIR})
    # The whole include/ folder: what a layer declares public is what it ships.
    install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include/
      DESTINATION ${CLI_PARSE_INSTALL_INCLUDEDIR}/${layer})
    set(PC_CFLAGS "-I\${includedir}/${layer} -I\${includedir}")
  endif()

  list(TRANSFORM arg_REQUIRES PREPEND cli_parse_)
  list(JOIN arg_REQUIRES " " PC_REQUIRES)
  list(TRANSFORM arg_LIBS PREPEND -l REGEX "^[^-]")
  list(JOIN arg_LIBS " " PC_LIBS)
  set(PC_NAME ${target})
  set(PC_DESCRIPTION "${arg_DESCRIPTION}")
  # The prefix as seen from the .pc file's own folder, so that an installed
  # tree (or an unpacked package) can be moved.
  file(RELATIVE_PATH PC_PREFIX_FROM_PCFILEDIR
    /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  string(REGEX REPLACE "/$" "" PC_PREFIX_FROM_PCFILEDIR "${PC_PREFIX_FROM_PCFILEDIR}")
  configure_file(${CLI_PARSE_CMAKE_DIR}/library.pc.in
    ${PROJECT_BINARY_DIR}/pkgconfig/${target}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${target}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()

# The CMake package: find_package(cli_parse 0.2) gives the exported layers
# (cli_parse::failure ... cli_parse::harness) and discover_harness_tests. The
# version file accepts a request for this version or an older one of the same
# minor version, since before 1.0 a minor version may break what the one
# before offered: 0.2.0 answers 0.2 and 0.2.0, not 0.1, 0.3 or 1.0.
function(cli_parse_install_package)
  include(CMakePackageConfigHelpers)
  install(FILES ${PROJECT_BINARY_DIR}/include/cli_parse/version.hpp
    DESTINATION ${CLI_PARSE_INSTALL_INCLUDEDIR}/cli_parse)
  install(EXPORT cli_parseTargets
    NAMESPACE cli_parse::
    DESTINATION ${CLI_PARSE_INSTALL_CMAKEDIR})
  configure_package_config_file(${CLI_PARSE_CMAKE_DIR}/cli_parseConfig.cmake.in
    ${PROJECT_BINARY_DIR}/package/cli_parseConfig.cmake
    INSTALL_DESTINATION ${CLI_PARSE_INSTALL_CMAKEDIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/cli_parseConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
  install(FILES
    ${PROJECT_BINARY_DIR}/package/cli_parseConfig.cmake
    ${PROJECT_BINARY_DIR}/package/cli_parseConfigVersion.cmake
    ${CLI_PARSE_CMAKE_DIR}/DiscoverHarnessTests.cmake
    DESTINATION ${CLI_PARSE_INSTALL_CMAKEDIR})
endfunction()

# `cpack -G DEB` in a top-level build: a Debian package of what cmake --install
# installs, under /usr (a parent project packages itself as it sees fit).
macro(cli_parse_package_with_cpack)
  set(CPACK_PACKAGE_NAME cli-parse)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "cli_parse: a command-line parser library, a unit-test harness and the quib grammar")
  set(CPACK_PACKAGE_CONTACT "cli_parse developers")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
  # quib's run-time libraries; the static libraries need a C++20 compiler.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6 (>= 12)")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cmake, pkg-config")
  include(CPack)
endmacro()
