#pragma once
// HARNESS_CHECK's second half (harness/check.hpp). `Decompose{} <= a == b`
// is meant to bind as it does, but g++ warns (-Wparentheses) at the `<=`
// written here: a system header's own text draws no warnings, while the
// expression the user writes, spelled in the user's file, still does.
#pragma GCC system_header

#define HARNESS_DETAIL_VERIFY(...) \
  verify(#__VA_ARGS__, ::cli_parse::harness::detail::Decompose{} <= __VA_ARGS__)
