#!/bin/sh
# The cost per test, every framework and the thread floor in one hyperfine
# run (bench/README.md): 10,000 trivial tests, one trivial test, 200 tests of
# about 5 ms of work. Prints a Markdown table of the means.
#
#   bench/per_test/run.sh [BUILD_DIR] [RUNS]    (build/default, 30)
set -eu
build=${1:-build/default}
runs=${2:-30}
bench="$build/bench"
# The programs of 10,000 tests are left out of the usual build; a framework
# that is not installed has none.
for framework in harness gtest doctest catch2; do
  cmake --build "$build" --target "per_test_${framework}_many" >/dev/null 2>&1 || true
done
table=$(mktemp)
trap 'rm -f "$table"' EXIT
set --
for shape in many one cpu; do
  for framework in harness gtest doctest catch2; do
    program="$bench/per_test_${framework}_$shape"
    [ -x "$program" ] && set -- "$@" -n "$framework $shape" "$program"
  done
done
set -- "$@" -n "thread_floor 10000" "$bench/thread_floor 10000" \
  -n "thread_floor 1" "$bench/thread_floor 1" -n "thread_floor 200" "$bench/thread_floor 200" \
  -n "fork_floor 0" "$bench/fork_floor 0" -n "fork_floor 1" "$bench/fork_floor 1"
hyperfine -N --warmup 3 --runs "$runs" --style basic --export-markdown "$table" \
  --output null "$@" >&2
cat "$table"
