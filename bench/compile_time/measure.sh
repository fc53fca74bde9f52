#!/usr/bin/env bash
# Compile times of one test file written for each framework (the *_checks.cpp
# beside this script), side by side in one run: the median CPU time (user plus
# system) of RUNS compiles of each file, at -O0 and at -O2, with the build's
# warnings. A framework whose headers are not installed is left out of the table.
# Then the same for one command tree, the example vcs's (examples/vcs/vcs_cli.cpp)
# beside the same tree written for CLI11 (vcs_cli11.cpp), with their ratio.
#
#   bench/compile_time/measure.sh [build folder, default build/default] [runs, default 5]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/default}
runs=${2:-5}
cxx=${CXX:-g++}
harness_includes=(-Iharness/include -I"$build/include" -Isrc/failure/include -Isrc/text/include)

# name, header that must exist, extra flags
frameworks=(
  "harness||${harness_includes[*]}"
  "GoogleTest|/usr/include/gtest/gtest.h|"
  "doctest|/usr/include/doctest/doctest.h|"
  "Catch2|/usr/include/catch2/catch.hpp|"
)
file_of() {
  case $1 in
    harness) echo bench/compile_time/harness_checks.cpp ;;
    GoogleTest) echo bench/compile_time/gtest_checks.cpp ;;
    doctest) echo bench/compile_time/doctest_checks.cpp ;;
    Catch2) echo bench/compile_time/catch2_checks.cpp ;;
  esac
}

median_seconds() { # level, file, flags...
  local level=$1 file=$2
  shift 2
  local times=() i t
  for ((i = 0; i < runs; i++)); do
    t=$({ /usr/bin/time -f '%U %S' "$cxx" -std=c++20 "$level" -DNDEBUG -Wall -Wextra -Wpedantic \
      "$@" -c "$file" -o /dev/null; } 2>&1 >/dev/null | tail -n 1)
    times+=("$(awk '{printf "%.3f", $1 + $2}' <<<"$t")")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'
}

printf '%-11s %8s %8s\n' framework "-O0 (s)" "-O2 (s)"
for row in "${frameworks[@]}"; do
  IFS='|' read -r name header flags <<<"$row"
  if [[ -n $header && ! -f $header ]]; then
    printf '%-11s %8s %8s\n' "$name" "-" "-"
    continue
  fi
  read -r -a extra <<<"$flags"
  file=$(file_of "$name")
  printf '%-11s %8s %8s\n' "$name" "$(median_seconds -O0 "$file" "${extra[@]}")" \
    "$(median_seconds -O2 "$file" "${extra[@]}")"
done

# GoogleTest's own samples 1 to 8, read where Debian installs them, each
# compiled against GoogleTest's header and against the front end's
# <gtest/gtest.h> (gtest/include).
samples=/usr/src/googletest/googletest/samples
if [[ -f $samples/sample1_unittest.cc ]]; then
  echo
  printf '%-8s %14s %14s %14s %14s\n' sample "GoogleTest -O0" "front end -O0" "GoogleTest -O2" \
    "front end -O2"
  front_end=(-Igtest/include "${harness_includes[@]}" -I"$samples")
  for n in 1 2 3 4 5 6 7 8; do
    file=$samples/sample${n}_unittest.cc
    printf '%-8s %14s %14s %14s %14s\n' "$n" "$(median_seconds -O0 "$file" -I"$samples")" \
      "$(median_seconds -O0 "$file" "${front_end[@]}")" "$(median_seconds -O2 "$file" -I"$samples")" \
      "$(median_seconds -O2 "$file" "${front_end[@]}")"
  done
fi

# The command tree of the example vcs, declared with the parser and with CLI11.
cmdline_includes=(-Iexamples/vcs -Isrc/cmdline/include -I"$build/include" -Isrc/failure/include
  -Isrc/text/include)
echo
printf '%-11s %8s %8s\n' "vcs tree" "-O0 (s)" "-O2 (s)"
declare -A tree_time
for level in -O0 -O2; do
  tree_time[cli_parse$level]=$(median_seconds "$level" examples/vcs/vcs_cli.cpp "${cmdline_includes[@]}")
  if [[ -f /usr/include/CLI/CLI.hpp ]]; then
    tree_time[CLI11$level]=$(median_seconds "$level" bench/compile_time/vcs_cli11.cpp)
  else
    tree_time[CLI11$level]=-
  fi
done
for name in cli_parse CLI11; do
  printf '%-11s %8s %8s\n' "$name" "${tree_time[$name-O0]}" "${tree_time[$name-O2]}"
done
if [[ -f /usr/include/CLI/CLI.hpp ]]; then
  printf '%-11s %8s %8s\n' ratio \
    "$(awk -v a="${tree_time[cli_parse-O0]}" -v b="${tree_time[CLI11-O0]}" 'BEGIN {printf "%.2f", a / b}')" \
    "$(awk -v a="${tree_time[cli_parse-O2]}" -v b="${tree_time[CLI11-O2]}" 'BEGIN {printf "%.2f", a / b}')"
fi
