# Runs a fuzzer for a bounded time on a scratch copy of its seed corpus, then
# prints the coverage it reached. Fails when the fuzzer found a problem, or
# when the coverage ends below MIN_COVERAGE: a build change that hides the
# libraries from the fuzzer's instrumentation shows here, not months later.
file(REMOVE_RECURSE ${WORK})
file(COPY ${SEEDS}/ DESTINATION ${WORK})
get_filename_component(name ${FUZZER} NAME)
set(log ${WORK}.log)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -max_len=${MAX_LEN} -timeout=10
          -rss_limit_mb=2048 -print_final_stats=1 ${WORK}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
file(WRITE ${log} "${output}")
if(NOT status EQUAL 0)
  message("${output}")
  message(FATAL_ERROR "${name}: the fuzzer found a problem (status ${status}); see the report above")
endif()

# The last status line ("#N DONE cov: C ft: F corp: ...") holds the final count.
string(REGEX MATCHALL "cov: [0-9]+" counts "${output}")
list(POP_BACK counts last)
string(REGEX REPLACE "cov: " "" coverage "${last}")
string(REGEX MATCH "#[0-9]+[ \t]+DONE[^\n]*" done_line "${output}")
message("${name}: ${done_line}")
message("${name}: fuzz coverage ${coverage} edges (floor ${MIN_COVERAGE}) after ${SECONDS} s")
if(coverage STREQUAL "" OR coverage LESS MIN_COVERAGE)
  message(FATAL_ERROR "${name}: coverage '${coverage}' is below the floor of ${MIN_COVERAGE} edges; "
    "are the libraries built with -fsanitize=fuzzer-no-link? Full log: ${log}")
endif()
