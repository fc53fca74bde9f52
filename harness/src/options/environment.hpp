#pragma once
// The environment settings the harness reads. One table gives each its name,
// how its text is read, what it sets in the run options and its --help row;
// reading, --help and the README's table (checked by a test) follow it.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cli_parse::harness {

struct RunOptions;
struct OptionsError;
struct TimeThreshold;
struct TimeThresholds;

// Reads one environment setting; nullopt when unset.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment.
EnvLookup process_environment();

// How a setting's text is read.
enum class SettingRule {
  Text,        // as it is, an empty text included
  NonEmpty,    // an empty text counts as unset (the runners' conventions)
  AnyButZero,  // on when set to anything but "0"
  ForcedOn,    // on when not empty and not "0" (the colour conventions)
  Exactly,     // on when it is the row's `value`
};

struct Setting {
  std::string_view name;
  SettingRule rule;
  // Shown after '=' in --help ("N"); with SettingRule::Exactly, the value
  // that turns the setting on.
  std::string_view value;
  // The --help text; a '\n' continues it under itself. kSameRow: listed in
  // the row above ("A, B"); kHidden: not listed.
  std::string_view help;
  // Puts a value that its rule reads as set into `out`; the error when the
  // value is bad. Settings apply in table order, after the command line.
  std::optional<OptionsError> (*apply)(const Setting& setting, const std::string& value,
                                       const EnvLookup& env, RunOptions& out);
  // For the time thresholds: which one, for reading and for "{default}" in help.
  TimeThreshold TimeThresholds::*threshold = nullptr;
};

// The settings named outside their rows: in the -Z gate's message and the
// failure report's backtrace note.
inline constexpr std::string_view kUnstableSetting = "HARNESS_UNSTABLE";
inline constexpr std::string_view kBacktraceSetting = "HARNESS_BACKTRACE";

inline constexpr std::string_view kSameRow = "\x01";
inline constexpr std::string_view kHidden = "\x02";

std::span<const Setting> environment_settings();

// The setting's text as its rule reads it: nullopt when unset (or off).
std::optional<std::string> read_setting(const EnvLookup& env, const Setting& setting);
// The same for the row named `name` (which must exist).
std::optional<std::string> read_setting(const EnvLookup& env, std::string_view name);

// Applies every setting to `out`, in table order; the first bad one's error.
std::optional<OptionsError> apply_environment(const EnvLookup& env, RunOptions& out);

// The rows of --help's "Environment:" section.
std::string environment_help();

}  // namespace cli_parse::harness
