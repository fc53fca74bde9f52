#pragma once
// Everything a test file uses, in one include: declared tests and tables
// (HARNESS_CASE and its kin, HARNESS_TEST, harness::table), checks
// (HARNESS_CHECK, check_eq, ...) and the run. Link cli_parse::harness_main for
// a ready main, or cli_parse::harness and write one with run_main.

#include "cli_parse/harness/cases.hpp"    // IWYU pragma: export
#include "cli_parse/harness/check.hpp"    // IWYU pragma: export
#include "cli_parse/harness/context.hpp"  // IWYU pragma: export
#include "cli_parse/harness/run.hpp"      // IWYU pragma: export
#include "cli_parse/harness/table.hpp"    // IWYU pragma: export
#include "cli_parse/harness/test.hpp"     // IWYU pragma: export
