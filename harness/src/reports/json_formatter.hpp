#pragma once
// The json report: one JSON object per line, for tools. Schema (fields in
// brackets appear only when stated):
//
//   {"type":"suite","event":"started","test_count":N[,"shuffle_seed":S]}
//   {"type":"test","event":"started","name":T}
//   {"type":"test","event":"ok","name":T[,"exec_time":SECS][,"stdout":OUT]}
//       exec_time with --report-time; stdout with --show-output when not empty
//   {"type":"test","event":"failed","name":T,"stdout":OUT,"message":MSG,
//    "file":F,"line":L,"column":C[,"exec_time":SECS]}
//       stdout: the captured output, failure report included; message: the
//       failure report, or why the test failed when it wrote none; file,
//       line, column: the check that failed, or the test's own name when
//       none did
//   {"type":"test","event":"ignored","name":T[,"message":REASON]}
//   {"type":"test","event":"timeout","name":T}   still running past the slow limit
//   {"type":"suite","event":"ok"|"failed","passed":N,"failed":N,"ignored":N,
//    "measured":N,"filtered_out":N[,"not_finished":N][,"rounds":N]
//    [,"shuffle_seed":S],"exec_time":SECS}
//       not_finished when a time limit ended the run; rounds with --repeat;
//       shuffle_seed, in a shuffled run, the seed it started with (each
//       round's own is in its "started" event)
//
// SECS are seconds as a decimal number; texts are valid UTF-8.
//
// A listing (--list) is one object per test, then the count:
//
//   {"type":"test","event":"discovered","name":T,"kind":"unit"|"integration"|"doc"|"unknown",
//    "ignore":B[,"ignore_message":REASON],"source_path":F,"start_line":L,"start_col":C,
//    "end_line":L,"end_col":C}
//   {"type":"suite","event":"completed","tests":N,"benchmarks":0,"total":N,"ignored":K}

#include <memory>

#include "delivery/report_stream.hpp"
#include "reports/formatter.hpp"

namespace cli_parse::harness {

// The formatter writing to `out` (which must outlive it).
std::unique_ptr<Formatter> make_json_formatter(FormatterConfig config, ReportStream& out);

}  // namespace cli_parse::harness
