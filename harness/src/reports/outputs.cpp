// Everything a run writes, each a format over its stream, and the errors of each.
#include "reports/outputs.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>

#include "cli_parse/text/os_text.hpp"
#include "reports/log_formatter.hpp"
#include "reports/workflow_command.hpp"

namespace cli_parse::harness {
namespace {

// The machine's name for the JUnit report; "localhost" when it has none.
std::string host_name() {
  // One byte less than the array is offered. The array starts zeroed, so its last byte stays '\0'
  // and a name cut to fit still ends there.
  std::array<char, 256> name{};
  if (::gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') return "localhost";
  return name.data();
}

// Tells which console formats are plain lines of text, among which the workflow commands and the
// progress line may stand.
bool textual(Format format) {
  return format == Format::Pretty || format == Format::Terse;
}

}  // namespace

// Builds the formats and how events reach them, but opens no output: open() has to succeed before
// the first event. formats_ is filled in a fixed order (console report, workflow commands,
// progress line, report files, log), and the index arithmetic below depends on it. `options` is
// kept by reference, so it must outlive this object.
Outputs::Outputs(const RunOptions& options, const ReportSettings& settings, bool serial)
    : options_(options), err_(*settings.err), console_stream_(*settings.out) {
  FormatterConfig config;
  config.serial = serial;
  config.show_output = options.show_output;
  config.report_time = options.report_time || options.ensure_time;
  config.thresholds = options.time_thresholds;
  config.suite_name = settings.suite_name;
  config.run_started_at = std::chrono::system_clock::now();
  config.hostname = host_name();
  // Copied before the palette is set, so the report files do not get the console's colours.
  FormatterConfig file_config = config;
  config.palette = settings.palette;
  formats_.push_back(make_formatter(options.format, config, console_stream_));
  // Annotations in a machine format would break the document it is.
  if (options.workflow_commands && textual(options.format)) {
    formats_.push_back(make_workflow_formatter(console_stream_));
  }
  // The progress line stands around everything the console shows.
  if (settings.progress_width != 0 && textual(options.format)) {
    // The progress line hears every console format made so far through one fan-out, so it can
    // erase itself once before they write and draw itself once after.
    std::vector<Formatter*> console;
    for (const auto& format : formats_) console.push_back(format.get());
    auto progress = std::make_unique<ProgressLine>(make_fan_out(std::move(console)),
                                                   console_stream_, settings.progress_width);
    // The plain pointer is taken before the move: formats_ owns the progress line, while progress_
    // only reaches its erase() and tick().
    progress_ = progress.get();
    formats_.push_back(std::move(progress));
  }
  // The events reach the progress line, which passes them to the console
  // formats, or the console formats themselves.
  const std::size_t first_heard = progress_ != nullptr ? formats_.size() - 1 : 0;
  // With a console report, workflow commands, a progress line and one report file, first_heard is
  // 2 and console_formats is 3. all_ then holds entries 2 and 3, and off_console_ holds entry 3
  // alone. Starting all_ at 0 would tell the two console formats each event twice.
  const std::size_t console_formats = formats_.size();
  const auto add_file = [&](Format format, const std::string& path, std::string title) {
    // Each file sits behind a pointer, so it stays where it is when files_ grows and the formatter
    // made on the next line can go on using its stream.
    files_.push_back(std::make_unique<ReportFile>(path, std::move(title)));
    formats_.push_back(make_formatter(format, file_config, files_.back()->stream()));
  };
  if (options.junit_path) add_file(Format::Junit, *options.junit_path, "JUnit report");
  if (options.json_path) add_file(Format::Json, *options.json_path, "JSON report");
  if (options.logfile) formats_.push_back(make_log_formatter(log_stream_));
  std::vector<Formatter*> all;
  for (std::size_t i = first_heard; i < formats_.size(); ++i) all.push_back(formats_[i].get());
  std::vector<Formatter*> off_console;
  for (std::size_t i = console_formats; i < formats_.size(); ++i) {
    off_console.push_back(formats_[i].get());
  }
  off_console_ = make_fan_out(std::move(off_console));
  all_ = make_fan_out(std::move(all));
}

// Compares every output before it opens any. The log file is opened with trunc, which empties it,
// so a clash has to be found first. The first problem writes one error line and ends the call with
// false.
bool Outputs::open() {
  struct Output {
    std::string_view title;
    const std::string* path;
  };
  std::vector<Output> outputs;
  for (const auto& file : files_) outputs.push_back({file->title(), &file->path()});
  if (options_.logfile) outputs.push_back({"log file", &*options_.logfile});
  // Identities are compared instead of the path text, since one file can be named by more than one
  // path.
  std::vector<FileIdentity> identities;
  for (const Output& output : outputs) identities.push_back(identify_file(*output.path));
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (is_running_program(identities[i])) {
      err_ << "error: the " << outputs[i].title << " ('" << *outputs[i].path
           << "') is the running test program\n"
           << std::flush;
      return false;
    }
    // Looking only at earlier outputs checks each pair once: the third output is compared with the
    // first and the second.
    for (std::size_t j = 0; j < i; ++j) {
      if (!(identities[i] == identities[j])) continue;
      err_ << "error: the " << outputs[j].title << " ('" << *outputs[j].path << "') and the "
           << outputs[i].title << " ('" << *outputs[i].path << "') name the same file\n"
           << std::flush;
      return false;
    }
  }
  for (const auto& file : files_) {
    if (const std::optional<std::string> reason = file->open()) {
      err_ << "error: cannot write the " << file->title() << " to '" << file->path()
           << "': " << *reason << '\n'
           << std::flush;
      return false;
    }
  }
  if (options_.logfile) {
    // A failing open of the stream need not set errno. Clearing it first keeps an older error out
    // of the message, and a value still 0 leaves the reason out.
    errno = 0;
    log_file_.open(*options_.logfile, std::ios::out | std::ios::trunc);
    if (!log_file_) {
      const int reason = errno;
      err_ << "error: cannot open log file '" << *options_.logfile << "'";
      if (reason != 0) err_ << ": " << text::os_reason(reason);
      err_ << '\n' << std::flush;
      return false;
    }
  }
  return true;
}

// Looks at the console and the log only; a failure to deliver a report file comes out of commit()
// in finish().
bool Outputs::failed() const {
  return console_stream_.error().has_value() || log_stream_.error().has_value();
}

// The progress line is erased first, or it would be left standing after the last text of the
// report.
void Outputs::flush() {
  if (progress_ != nullptr) progress_->erase();
  console_stream_.flush();
}

// Holds the console and log streams alone. Every hold() needs its release() for the held text to
// go out.
void Outputs::hold() noexcept {
  console_stream_.hold();
  log_stream_.hold();
}

void Outputs::release() {
  console_stream_.release();
  log_stream_.release();
}

// With `on_console` false the event also passes the progress line by, as that is one of the
// console's formats.
void Outputs::run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed,
                          bool on_console) {
  (on_console ? all_ : off_console_)->run_started(test_count, shuffle_seed);
}

void Outputs::test_started(const TestEntry& test, bool on_console) {
  (on_console ? all_ : off_console_)->test_started(test);
}

// Has no `on_console` choice: a slow notice goes to every format.
void Outputs::test_slow(const TestEntry& test, std::chrono::milliseconds limit) {
  all_->test_slow(test, limit);
}

void Outputs::test_finished(const CompletedTest& result, bool on_console) {
  (on_console ? all_ : off_console_)->test_finished(result);
}

// The progress line shows whole seconds, so one redraw a second is enough. The second is counted
// from this call, not from the last drawing.
std::optional<std::chrono::steady_clock::time_point> Outputs::next_tick() const {
  if (progress_ == nullptr) return std::nullopt;
  return std::chrono::steady_clock::now() + std::chrono::seconds(1);
}

void Outputs::tick() {
  if (progress_ != nullptr) progress_->tick();
}

// The formats hear the end first, because the report files must have their closing text before
// commit() delivers them. A failed output sets the status to 101 but does not stop the others from
// being delivered or reported.
int Outputs::finish(const RunSummary& summary) {
  all_->run_finished(summary);
  console_stream_.flush();
  int status = 0;
  if (console_stream_.error()) {
    err_ << io_error_line(*console_stream_.error()) << std::flush;
    status = 101;
  }
  for (const auto& file : files_) {
    if (const std::optional<std::string> reason = file->commit()) {
      err_ << "error: io error when writing the " << file->title() << " '" << file->path()
           << "': " << *reason << '\n'
           << std::flush;
      status = 101;
    }
  }
  if (log_stream_.error()) {
    err_ << "error: io error when writing log file '" << *options_.logfile
         << "': " << *log_stream_.error() << '\n'
         << std::flush;
    status = 101;
  }
  return status;
}

}  // namespace cli_parse::harness
