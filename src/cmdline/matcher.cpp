// Matching: walks the words once, left to right, one command level at a time.
// Every problem becomes an Error value; nothing here prints or stops.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arg_name.hpp"
#include "cli_parse/cmdline/builtin.hpp"
#include "cli_parse/cmdline/help.hpp"
#include "cli_parse/cmdline/parser.hpp"
#include "cli_parse/cmdline/suggest.hpp"
#include "cli_parse/failure/assertion.hpp"
#include "cli_parse/text/escape.hpp"
#include "cli_parse/text/os_text.hpp"
#include "cli_parse/text/utf8.hpp"
#include "value.hpp"
#include "words.hpp"

namespace cli_parse::cmdline {

namespace {

// How errors name an argument.
std::string arg_display(const Arg& arg) {
  return detail::arg_name(arg, detail::NameForm::Error);
}

// The error that ends matching at `command`, named `path` in its usage: the
// context, then the usage, completed against the command.
Error usage_error(ErrorKind kind, Context context, const Command& command,
                  const std::string& path) {
  context.emplace_back(ContextKind::Usage, Styled{"Usage: " + render_usage(command, path)});
  Error e(kind, std::move(context));
  e.complete(command);
  return e;
}

// How errors name a flag as the command line spelled it: "--no-overwrite"
// for the negation of "--overwrite".
std::string spelled(const Arg& arg, bool negated) {
  return negated ? negation_name(arg.long_name()) : arg_display(arg);
}

using detail::looks_like_option;

// Whether `negated` is "no-<long name of flag>" for the negatable `flag`.
bool negation_of(std::string_view negated, const Arg& flag) noexcept {
  return flag.is_negatable() &&
         negated.size() == negation_prefix.size() + flag.long_name().size() &&
         negated.starts_with(negation_prefix) && negated.ends_with(flag.long_name());
}

// Refuses a command whose arguments answer to one name or share an id, as
// it takes them in order: the later one would be unreachable, a defect of the
// program raised before a word of the command is read, as reading an
// undeclared id is (find_defects lists every defect of a tree). The built-in
// help and version give way to the command's own names, so they clash with
// none. Run on every level a parse enters, so a name is compared with the
// earlier ones only when a few bits of it were seen before.
class NameCheck {
 public:
  NameCheck(std::span<const Arg> args, const std::string& path) noexcept
      : args_(args), path_(path) {}

  // Checks argument `i` against those before it.
  void add(std::size_t i) {
    const Arg& arg = args_[i];
    const char letter = arg.short_name();
    if (letter != 0) short_name(i, letter);
    if (seen(ids_, bit_of(arg.id()))) {
      clash(i, "share the id `", arg.id(),
            [&](const Arg& other) { return other.id() == arg.id(); });
    }
    for (const ArgAlias& alias : arg.aliases()) {
      if (alias.is_short()) short_name(i, alias.name[1]);
      if (alias.is_long()) long_name(i, alias.bare());
    }
    const std::string_view name = arg.long_name();
    if (name.empty()) return;
    long_name(i, name);
    // A negation against every other name, before and after: negatable flags are few.
    if (arg.is_negatable()) {
      clash(
          args_.size(), "answer to `--no-", name,
          [&](const Arg& other) { return negation_of(other.long_name(), arg); }, &arg);
    }
  }

 private:
  using Bits = std::array<std::uint64_t, 4>;

  // Checks a name of argument `i`, its own or an alias, against the names
  // of those before it.
  void short_name(std::size_t i, char letter) {
    if (!seen(shorts_, static_cast<unsigned char>(letter))) return;
    clash(i, "answer to `-", std::string_view(&letter, 1), [&](const Arg& other) {
      return other.short_name() == letter || other.has_short_alias(letter);
    });
  }
  void long_name(std::size_t i, std::string_view name) {
    if (!seen(longs_, bit_of(name))) return;
    clash(i, "answer to `--", name, [&](const Arg& other) {
      return other.long_name() == name || other.has_long_alias(name);
    });
  }

  // A few bits of a name, from its length and its ends: one word holds
  // what a level's names set, and a clash costs a scan only on a match.
  static std::uint64_t bit_of(std::string_view name) noexcept {
    if (name.empty()) return 1;
    return std::uint64_t{1} << ((name.size() * 8 + static_cast<unsigned char>(name.front()) +
                                 static_cast<unsigned char>(name.back()) * 2) %
                                64);
  }
  // Whether `bit` was set; sets it.
  static bool seen(std::uint64_t& bits, std::uint64_t bit) noexcept {
    const bool was = (bits & bit) != 0;
    bits |= bit;
    return was;
  }
  static bool seen(Bits& bits, std::size_t h) noexcept {
    const std::uint64_t bit = std::uint64_t{1} << (h % 64);
    const bool was = (bits[h / 64] & bit) != 0;
    bits[h / 64] |= bit;
    return was;
  }
  // Fails when an argument before `end` is the `same` as argument `end`, or
  // as `arg` when given: they "<what><name>`".
  template <class Same>
  void clash(std::size_t end, std::string_view what, std::string_view name, Same same,
             const Arg* arg = nullptr) const {
    if (arg == nullptr) arg = &args_[end];
    for (std::size_t j = 0; j < end; ++j) {
      if (!same(args_[j])) continue;
      const bool first = &args_[j] < arg;
      failure::fail("Two arguments of `" + path_ + "` " + std::string(what) + std::string(name) +
                    "`: `" + std::string((first ? args_[j] : *arg).id()) + "` and `" +
                    std::string((first ? *arg : args_[j]).id()) +
                    "`; the command cannot be parsed");
    }
  }

  std::span<const Arg> args_;
  const std::string& path_;
  Bits shorts_{};
  std::uint64_t ids_ = 0;
  std::uint64_t longs_ = 0;
};

// A word of the command line as an error context holds it: as is when it is
// UTF-8, else quoted with escapes.
std::string shown_value(std::string_view word) {
  return text::is_valid_utf8(word) ? std::string(word) : text::quoted(word);
}

}  // namespace

// The one writer of the internals of Matches and of an Error's whole text.
class detail::Matcher {
 public:
  Matcher(std::span<const std::string_view> words, std::size_t help_width,
          const ParseOptions* options) noexcept
      : words_(words), help_width_(help_width), options_(options) {}

  // Matches the words from `pos_` on against `command`, whose usage path is
  // `path`. Returns the error that ended matching, if any.
  std::optional<Error> match(const Command& command, const std::string& path, Matches& out) {
    Level level{command, path, out};
    // Every declared argument gets an entry, so that reading one with the
    // wrong type is caught even when the command line leaves it out; the
    // entries of a level's matches stand in the order of its arguments.
    out.entries_.reserve(command.args().size());
    NameCheck names(command.args(), path);
    for (const Arg& arg : command.args()) {
      names.add(out.entries_.size());
      Matches::Entry& entry = out.entries_.emplace_back();
      entry.id = arg.id();
      entry.type = detail::stored_type(arg);
      if (arg.value_type() == ValueType::Choice) entry.choices = arg.choices();
      entry.converter = arg.converter();
      if (arg.is_bound() && !arg.is_inherited()) {
        if (bound_.empty()) bound_.reserve(command.args().size());
        bound_.push_back({depth_, arg.id(), arg.action(), arg.binding()});
      }
    }

    while (pos_ < words_.size()) {
      const std::string_view word = words_[pos_];
      if (!level.only_values) {
        // Most words are values or subcommands: one test sends them on.
        if (looks_like_option(word)) {
          if (word == detail::end_of_options) {
            level.only_values = true;
            ++pos_;
            if (auto error = end_list_at_dashes(level)) return error;
            continue;
          }
          if (detail::is_long_option(word)) {
            if (auto error = long_option(level, word)) return error;
            continue;
          }
          if (auto error = short_options(level, word)) return error;
          continue;
        }
        if ((command.has_subcommands() || command.has_external_subcommands()) &&
            !level.positional_taken) {
          if (word == builtin::help_command && command.has_subcommands()) {
            return help_request(command, path);
          }
          if (const Command* sub = command.find_subcommand(word)) {
            hold(finish(level, /*has_subcommand=*/true, /*globals_later=*/true));
            ++pos_;
            Matches sub_matches;
            std::string sub_path = path;
            sub_path += ' ';
            sub_path += sub->name();
            std::optional<Command> entered;
            const bool globals = command.has_globals();
            if (sub->is_deferred() || globals) {
              sub = &entered.emplace(sub->entered_from(command));
            }
            ++depth_;
            if (auto error = match(*sub, sub_path, sub_matches)) return error;
            if (globals) {
              take_globals(command, *sub, out, sub_matches);
              if (auto error = missing_globals(level)) return error;
            }
            out.set_subcommand(sub->name(), std::move(sub_matches));
            return std::nullopt;
          }
          if (next_positional(level) == nullptr) {
            if (!command.has_external_subcommands()) return invalid_subcommand(command, path, word);
            hold(finish(level, /*has_subcommand=*/true));
            out.external_ = std::make_unique<Matches::External>(Matches::External{
                std::string(word),
                {words_.begin() + static_cast<std::ptrdiff_t>(pos_) + 1, words_.end()}});
            pos_ = words_.size();
            return std::exchange(held_, std::nullopt);
          }
        }
      }
      if (auto error = positional(level, word)) return error;
    }
    hold(finish(level, /*has_subcommand=*/false));
    return std::exchange(held_, std::nullopt);
  }

 private:
  struct Level {
    const Command& command;
    const std::string& path;
    Matches& out;
    bool only_values = false;  // after "--" or inside a trailing list
    bool positional_taken = false;
    std::size_t positional_index = 0;  // among the positionals, the next to fill
    const Arg* open_list = nullptr;    // a multi-value positional still collecting
    std::size_t followers = 0;         // the single positionals after the open list
  };

  // A request answered with a whole text: help or version.
  static Error answer(ErrorKind kind, std::string text, const Command& command) {
    Error e(kind);
    e.set_message(std::move(text));
    e.complete(command);
    return e;
  }

  // Keeps the first error of a check that a help or version request later
  // on the line overrides (see parse); reading goes on.
  void hold(std::optional<Error> error) {
    if (error && !held_) held_ = std::move(error);
  }

  // The error that ends matching at this level.
  static Error fail(const Level& level, ErrorKind kind, Context context) {
    return usage_error(kind, std::move(context), level.command, level.path);
  }

  const Arg* next_positional(const Level& level) const noexcept {
    if (level.open_list != nullptr) return level.open_list;
    std::size_t seen = 0;
    for (const Arg& arg : level.command.args()) {
      if (!arg.is_positional()) continue;
      if (seen++ == level.positional_index) return &arg;
    }
    return nullptr;
  }

  // A "--" while a list is the next positional to fill hands the later
  // words to the list after it, when there is one (list_after_dashes): the
  // words held for the list so far are all its own. Cold: "--" is rare, and
  // kept out of the loop the cost of every other word stays as it was.
  [[gnu::cold]] std::optional<Error> end_list_at_dashes(Level& level) {
    const Arg* list = next_positional(level);
    if (list == nullptr || detail::list_after_dashes(level.command, *list) == nullptr) {
      return std::nullopt;
    }
    if (level.followers != 0) {
      if (auto e = share_list(level)) return e;
      level.followers = 0;
    }
    level.open_list = nullptr;
    ++level.positional_index;
    return std::nullopt;
  }

  std::optional<Error> positional(Level& level, std::string_view word) {
    const Arg* arg = next_positional(level);
    if (arg == nullptr) {
      return fail(level, ErrorKind::UnknownArgument,
                  {{ContextKind::InvalidArg, std::string(word)}});
    }
    if (level.open_list == nullptr && arg->is_multiple()) [[unlikely]] {
      level.followers = static_cast<std::size_t>(
          std::count_if(arg + 1, level.command.args().data() + level.command.args().size(),
                        [](const Arg& a) { return a.is_positional(); }));
    }
    if (level.followers != 0) [[unlikely]] {
      // Which words the list takes is known only at the end of the line: the
      // last ones go to the positionals that follow it (see share_list).
      list_words_.push_back(word);
      ++pos_;
      level.positional_taken = true;
      level.open_list = arg;
      if (arg->is_trailing()) level.only_values = true;
      return std::nullopt;
    }
    Matches::Entry& entry = entry_of(level, *arg);
    if (entry.count() == 0) {
      hold(check_group_conflict(level, *arg));
    }
    if (auto e = store(level, *arg, entry, word, ValueSource::CommandLine)) return e;
    ++pos_;
    level.positional_taken = true;
    if (arg->is_multiple()) {
      level.open_list = arg;
      if (arg->is_trailing()) level.only_values = true;
    } else {
      ++level.positional_index;
    }
    return std::nullopt;
  }

  // Moves the occurrences of the global options that `sub` inherited from
  // `command` into the entries that `command` declares, after the ones given
  // there: a count adds up, an appending option appends, and any other takes
  // the last value given. `sub` keeps only its own entries.
  static void take_globals(const Command& command, const Command& sub, Matches& out,
                           Matches& sub_out) {
    std::size_t own = sub.args().size();
    while (own > 0 && sub.args()[own - 1].is_inherited()) --own;
    for (std::size_t i = own; i < sub.args().size(); ++i) {
      Matches::Entry& from = sub_out.entries_[i];
      if (!from.given()) continue;
      const Arg& arg = sub.args()[i];
      Matches::Entry& to = out.entries_[static_cast<std::size_t>(command.find_arg(arg.id()) -
                                                                 command.args().data())];
      if (to.given() && arg.action() == Action::Count) {
        to.numbers.front() += from.numbers[0];
      } else if (to.given() && arg.action() == Action::Append) {
        for (std::string& text : from.texts) to.texts.push_back(std::move(text));
        for (std::size_t n = 0; n < from.numbers.size(); ++n) to.numbers.push_back(from.numbers[n]);
      } else {
        to.texts = std::move(from.texts);
        to.numbers = std::move(from.numbers);
      }
      to.source = ValueSource::CommandLine;
    }
    sub_out.entries_.resize(own);
  }

  // The entry of `arg`, one of the level's arguments: at its position (see match).
  static Matches::Entry& entry_of(Level& level, const Arg& arg) {
    return level.out.entries_[static_cast<std::size_t>(&arg - level.command.args().data())];
  }

  // Reads `word` by the argument's type and checks, and records it as coming
  // from `source`; a value from the environment names its `setting` when
  // refused. A word of an argument with a delimiter holds each of its values.
  std::optional<Error> store(const Level& level, const Arg& arg, Matches::Entry& entry,
                             std::string_view word, ValueSource source,
                             std::string_view setting = {}, bool whole = true) {
    if (whole && arg.value_delimiter() != 0) [[unlikely]] {
      return store_pieces(level, arg, entry, word, source, setting);
    }
    entry.source = source;
    std::uint64_t number = 0;
    if (std::optional<detail::Refusal> refusal = detail::read_value(arg, word, number)) {
      return refused(level, arg, word, std::move(*refusal), setting);
    }
    if (detail::is_text(arg.value_type())) {
      entry.texts.emplace_back(word);
    } else {
      entry.numbers.push_back(number);
    }
    return std::nullopt;
  }

  // Each piece of a word that the argument's delimiter separates, stored.
  std::optional<Error> store_pieces(const Level& level, const Arg& arg, Matches::Entry& entry,
                                    std::string_view word, ValueSource source,
                                    std::string_view setting) {
    for (std::size_t end; (end = word.find(arg.value_delimiter())) != std::string_view::npos;) {
      if (auto e = store(level, arg, entry, word.substr(0, end), source, setting, false)) return e;
      word.remove_prefix(end + 1);
    }
    return store(level, arg, entry, word, source, setting, false);
  }

  Error refused(const Level& level, const Arg& arg, std::string_view word, detail::Refusal refusal,
                std::string_view setting) const {
    if (refusal.invalid_utf8) {
      Context context{{ContextKind::InvalidArg, arg_display(arg)}};
      if (!setting.empty()) context.emplace_back(ContextKind::Setting, std::string(setting));
      return fail(level, ErrorKind::InvalidUtf8, std::move(context));
    }
    Context context{{ContextKind::InvalidArg, arg_display(arg)},
                    {ContextKind::InvalidValue, shown_value(word)}};
    if (!refusal.reason.empty()) {
      context.emplace_back(ContextKind::Reason, std::move(refusal.reason));
    }
    if (!refusal.valid.empty()) {
      context.emplace_back(ContextKind::ValidValue, std::move(refusal.valid));
    }
    if (!refusal.suggested.empty()) {
      context.emplace_back(ContextKind::SuggestedValue, std::move(refusal.suggested));
    }
    if (!setting.empty()) context.emplace_back(ContextKind::Setting, std::string(setting));
    return fail(level, ErrorKind::ValueValidation, std::move(context));
  }

  // An option seen again where it takes a single occurrence; where the last
  // one wins, the values of the one before are dropped.
  std::optional<Error> check_repeat(const Level& level, const Arg& arg,
                                    Matches::Entry& entry) const {
    if (!entry.given()) return std::nullopt;
    if (arg.repeat() == Repeat::LastWins) {
      entry.texts.clear();
      entry.numbers = {};
    }
    if (arg.may_repeat()) return std::nullopt;
    return fail(
        level, ErrorKind::ArgumentConflict,
        {{ContextKind::InvalidArg, arg_display(arg)}, {ContextKind::PriorArg, arg_display(arg)}});
  }

  // An argument given while another member of one of its single-member
  // groups already was. Checked as each argument is first given, so that the
  // prior argument is the one given earlier.
  std::optional<Error> check_group_conflict(const Level& level, const Arg& arg) const {
    const Command& command = level.command;
    for (std::size_t g = 0; g < command.group_count(); ++g) {
      const GroupInfo group = command.group(g);
      if (group.multiple) continue;
      if (std::find(group.members.begin(), group.members.end(), arg.id()) == group.members.end()) {
        continue;
      }
      for (std::string_view member : group.members) {
        if (member == arg.id() ||
            Matches::source_of(level.out.find(member)) != ValueSource::CommandLine)
          continue;
        // Given on the command line, so declared here.
        const Arg& prior = *command.find_arg(member);
        return fail(level, ErrorKind::ArgumentConflict,
                    {{ContextKind::InvalidArg, arg_display(arg)},
                     {ContextKind::PriorArg, arg_display(prior)}});
      }
    }
    return std::nullopt;
  }

  // Takes the values of an option that takes them: the attached one, or the
  // following words that do not look like options, up to the allowed number.
  std::optional<Error> option_values(Level& level, const Arg& arg,
                                     std::optional<std::string_view> attached) {
    Matches::Entry& entry = entry_of(level, arg);
    if (auto e = check_repeat(level, arg, entry)) return e;
    if (entry.count() == 0) {
      hold(check_group_conflict(level, arg));
    }
    const ValueRange range = arg.values();
    std::uint32_t taken = 0;
    if (attached) {
      if (auto e = store(level, arg, entry, *attached, ValueSource::CommandLine)) return e;
      ++taken;
    }
    // "--opt=value" carries exactly its own value.
    while (!attached && pos_ < words_.size()) {
      const std::string_view next = words_[pos_];
      if (!detail::continues_values(level.command, arg, taken, next)) break;
      if (auto e = store(level, arg, entry, next, ValueSource::CommandLine)) return e;
      ++pos_;
      ++taken;
    }
    if (taken == 0 && range.min == 0) {
      entry.source = ValueSource::CommandLine;  // given bare: no value, and no default
      if (arg.has_bare_value()) [[unlikely]] {
        return store(level, arg, entry, arg.bare_value(), ValueSource::CommandLine);
      }
      return std::nullopt;
    }
    if (taken == 0) {
      Context context{{ContextKind::InvalidArg, arg_display(arg)}};
      // A word was there but read as an option: name it, so that the error
      // does not claim that none was given.
      if (!attached && pos_ < words_.size() && words_[pos_] != detail::end_of_options &&
          looks_like_option(words_[pos_])) {
        context.emplace_back(ContextKind::InvalidValue, shown_value(words_[pos_]));
      }
      return fail(level, ErrorKind::InvalidValue, std::move(context));
    }
    if (taken < range.min) {
      return fail(level, ErrorKind::TooFewValues,
                  {{ContextKind::InvalidArg, arg_display(arg)},
                   {ContextKind::ExpectedNumValues, static_cast<std::int64_t>(range.min)},
                   {ContextKind::ActualNumValues, static_cast<std::int64_t>(taken)}});
    }
    return std::nullopt;
  }

  // A flag given: set (true, or false for its negation `negated`) or counted.
  std::optional<Error> set_flag(Level& level, const Arg& arg, bool negated = false) {
    Matches::Entry& entry = entry_of(level, arg);
    const bool first = !entry.given();
    if (auto e = check_repeat(level, arg, entry)) return e;
    if (first) {
      hold(check_group_conflict(level, arg));
    }
    entry.source = ValueSource::CommandLine;
    if (arg.action() == Action::Count && !entry.numbers.empty()) {
      ++entry.numbers.front();
    } else {
      entry.numbers.push_back(negated ? 0 : 1);
    }
    return std::nullopt;
  }

  std::optional<Error> long_option(Level& level, std::string_view word) {
    ++pos_;
    const auto [name, attached] = detail::split_long_option(word);
    const Command& command = level.command;
    const Arg* arg = command.find_long(name);
    bool negated = false;
    if (arg == nullptr) {
      arg = command.find_negated(name);
      negated = arg != nullptr;
    }
    if (arg == nullptr) {
      for (const Arg& built_in : builtin::options(command)) {
        if (built_in.long_name().empty() || built_in.long_name() != name) continue;
        // The built-in flags take no value, like every other flag.
        if (attached) return value_for_flag(level, built_in, *attached);
        return answer_built_in(level, built_in, true);
      }
      return unknown_option(level, word, name);
    }
    if (!arg->takes_value()) {
      if (attached) return value_for_flag(level, *arg, *attached, negated);
      return set_flag(level, *arg, negated);
    }
    return option_values(level, *arg, attached);
  }

  // The help (long or short) or the version text that a built-in option asks for.
  Error answer_built_in(const Level& level, const Arg& built_in, bool long_form) const {
    if (built_in.id() == builtin::version_id) return display_version(level.command, level.path);
    return display_help(level.command, level.path, long_form);
  }

  // "--flag=value" for a flag that takes none.
  Error value_for_flag(const Level& level, const Arg& flag, std::string_view value,
                       bool negated = false) const {
    return fail(level, ErrorKind::TooManyValues,
                {{ContextKind::InvalidArg, spelled(flag, negated)},
                 {ContextKind::InvalidValue, std::string(value)}});
  }

  std::optional<Error> short_options(Level& level, std::string_view word) {
    ++pos_;
    const Command& command = level.command;
    for (std::size_t i = 1; i < word.size(); ++i) {
      const char c = word[i];
      const Arg* arg = command.find_short(c);
      if (arg == nullptr) {
        for (const Arg& built_in : builtin::options(command)) {
          if (built_in.short_name() != 0 && built_in.short_name() == c) {
            return answer_built_in(level, built_in, false);
          }
        }
        const bool ascii = static_cast<unsigned char>(c) < 0x80;
        const std::string shown = ascii ? std::string{'-', c} : std::string(word);
        return unknown_option(level, shown, {});
      }
      if (!arg->takes_value()) {
        if (auto e = set_flag(level, *arg)) return e;
        continue;
      }
      return option_values(level, *arg, detail::short_attached(word.substr(i + 1)));
    }
    return std::nullopt;
  }

  std::optional<Error> unknown_option(const Level& level, std::string_view word,
                                      std::string_view long_name) const {
    Context context{{ContextKind::InvalidArg, std::string(word)}};
    if (!long_name.empty()) {
      // The names a word may have meant, negations of negatable flags included.
      std::vector<std::string> negations;
      std::vector<std::string_view> names;
      for (const Arg& arg : level.command.args()) {
        if (!arg.long_name().empty()) names.push_back(arg.long_name());
        if (arg.is_negatable()) {
          negations.push_back(std::string(negation_prefix) + std::string(arg.long_name()));
        }
      }
      names.insert(names.end(), negations.begin(), negations.end());
      std::vector<std::string> similar = suggestions(long_name, names);
      if (!similar.empty()) {
        for (std::string& s : similar) s.insert(0, "--");
        context.emplace_back(ContextKind::SuggestedArg, std::move(similar));
      }
    }
    return fail(level, ErrorKind::UnknownArgument, std::move(context));
  }

  Error invalid_subcommand(const Command& command, const std::string& path,
                           std::string_view word) const {
    std::vector<std::string_view> names;
    for (const Command& sub : command.subcommands()) {
      names.push_back(sub.name());
      for (const Alias& alias : sub.aliases()) names.push_back(alias.name);
    }
    // The built-in `help` exists only where there are subcommands, and is no
    // tip for the very word that was rejected.
    if (builtin::has_help_command(command) && word != builtin::help_command) {
      names.push_back(builtin::help_command);
    }
    Context context{{ContextKind::InvalidSubcommand, std::string(word)}};
    std::vector<std::string> similar = suggestions(word, names);
    if (!similar.empty()) {
      context.emplace_back(ContextKind::SuggestedSubcommand, std::move(similar));
    }
    return usage_error(ErrorKind::InvalidSubcommand, std::move(context), command, path);
  }

  Error display_help(const Command& command, const std::string& path, bool long_form) const {
    return answer(ErrorKind::DisplayHelp, render_help(command, path, long_form, help_width_),
                  command);
  }

  Error display_version(const Command& command, const std::string& path) const {
    return answer(ErrorKind::DisplayVersion, render_version(command, path), command);
  }

  // "help [NAME]...": the help of the command the names lead to.
  Error help_request(const Command& command, const std::string& path) {
    ++pos_;
    const Command* target = &command;
    std::string target_path = path;
    // The commands the names lead through, their deferred contents applied,
    // and the built-in `help` when asked about itself.
    std::optional<Command> entered;
    for (; pos_ < words_.size(); ++pos_) {
      const std::string_view name = words_[pos_];
      const Command* sub = target->find_subcommand(name);
      if (sub == nullptr && name == builtin::help_command && builtin::has_help_command(*target)) {
        entered.emplace(Command(builtin::help_command)
                            .about(builtin::help_command_about)
                            .arg(builtin::help_command_list_arg()));
        sub = &*entered;
      } else if (sub != nullptr && (sub->is_deferred() || target->has_globals())) {
        Command resolved = sub->entered_from(*target);  // `sub` may live in `entered`
        sub = &entered.emplace(std::move(resolved));
      }
      if (sub == nullptr) return invalid_subcommand(*target, target_path, name);
      target = sub;
      target_path += ' ';
      target_path += sub->name();
    }
    return display_help(*target, target_path, true);
  }

  // The words of a list followed by single positionals, shared out: each
  // follower takes one of the last words, the list the rest but never fewer
  // than its least number, so that too few words leave a follower missing.
  std::optional<Error> share_list(Level& level) {
    const Arg& list = *level.open_list;
    const std::size_t words = list_words_.size();
    const std::size_t least = std::max<std::size_t>(list.values().min, 1);
    // A list followed by a list keeps every word before "--" (list_after_dashes).
    const std::size_t to_list = detail::list_after_dashes(level.command, list) != nullptr ? words
                                : words >= level.followers + least ? words - level.followers
                                                                   : std::min(words, least);
    const Arg* arg = &list;
    for (std::size_t i = 0; i < words; ++i) {
      if (i >= to_list) {
        do ++arg;
        while (!arg->is_positional());
      }
      Matches::Entry& entry = entry_of(level, *arg);
      if (entry.count() == 0) hold(check_group_conflict(level, *arg));
      if (auto e = store(level, *arg, entry, list_words_[i], ValueSource::CommandLine)) return e;
    }
    list_words_.clear();
    return std::nullopt;
  }

  // The relations of the arguments given on the line: a conflict ends the
  // parse; an argument required by one given joins the `missing` ones.
  std::optional<Error> relations(Level& level, std::vector<std::string>& missing) {
    const Command& command = level.command;
    for (const Arg& arg : command.args()) {
      if (level.out.source(arg.id()) != ValueSource::CommandLine) continue;
      for (std::string_view id : arg.conflicting_args()) {
        const Arg* other = command.find_arg(id);
        if (other != nullptr && level.out.source(other->id()) == ValueSource::CommandLine) {
          return fail(level, ErrorKind::ArgumentConflict,
                      {{ContextKind::InvalidArg, arg_display(arg)},
                       {ContextKind::PriorArg, arg_display(*other)}});
        }
      }
      for (std::string_view id : arg.required_args()) {
        const Arg* other = command.find_arg(id);
        if (other == nullptr) continue;
        const Matches::Entry& entry = entry_of(level, *other);
        std::string shown = arg_display(*other);
        if (entry.count() == 0 && !entry.given() &&
            std::find(missing.begin(), missing.end(), shown) == missing.end()) {
          missing.push_back(std::move(shown));
        }
      }
    }
    return std::nullopt;
  }

  // The checks that follow matching a level, then defaults.
  // The required globals of the level that hold no value once the levels
  // beneath gave theirs.
  std::optional<Error> missing_globals(const Level& level) const {
    std::vector<std::string> names;
    for (const Arg& arg : level.command.args()) {
      if (!arg.is_global()) continue;
      const Matches::Entry& entry =
          level.out.entries_[static_cast<std::size_t>(&arg - level.command.args().data())];
      if (arg.is_required() && entry.count() == 0 && !entry.given()) {
        names.push_back(arg_display(arg));
      }
    }
    if (names.empty()) return std::nullopt;
    return fail(level, ErrorKind::MissingRequiredArgument,
                {{ContextKind::InvalidArg, std::move(names)}});
  }

  // `globals_later`: a subcommand follows, where a required global may still
  // be given (see missing_globals).
  std::optional<Error> finish(Level& level, bool has_subcommand, bool globals_later = false) {
    const Command& command = level.command;
    Matches& out = level.out;
    if (level.followers != 0) [[unlikely]] {
      if (auto e = share_list(level)) return e;
    }
    if (!has_subcommand) {
      if (command.is_arg_required_else_help() && !out.any_given()) {
        return answer(ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand,
                      render_help(command, level.path, false, help_width_), command);
      }
      if (command.is_subcommand_required()) {
        std::vector<std::string> valid;
        for (const Command& sub : command.subcommands()) {
          if (!sub.is_hidden()) valid.emplace_back(sub.name());
        }
        if (builtin::has_help_command(command)) valid.emplace_back(builtin::help_command);
        return fail(
            level, ErrorKind::MissingSubcommand,
            {{ContextKind::Command, level.path}, {ContextKind::ValidSubcommand, std::move(valid)}});
      }
    }
    for (const Arg& arg : command.args()) {
      if (arg.env().empty() || !arg.takes_value()) continue;
      Matches::Entry& entry = entry_of(level, arg);
      if (entry.count() != 0 || entry.given()) continue;
      const std::optional<std::string> value = setting(arg.env());
      if (!value || value->empty()) continue;  // an empty setting counts as unset
      if (auto e = store(level, arg, entry, *value, ValueSource::Environment, arg.env())) return e;
    }
    std::vector<std::string> missing;
    for (const Arg& arg : command.args()) {
      const Matches::Entry& entry = entry_of(level, arg);
      if (arg.is_required() && entry.count() == 0 && !entry.given() &&
          !(globals_later && arg.is_global())) {
        missing.push_back(arg_display(arg));
      }
    }
    for (std::size_t g = 0; g < command.group_count(); ++g) {
      const GroupInfo group = command.group(g);
      std::size_t present = 0;
      for (std::string_view member : group.members) {
        if (Matches::source_of(out.find(member)) == ValueSource::CommandLine) ++present;
      }
      if (group.required && present == 0) {
        std::string names = "<";
        for (std::size_t i = 0; i < group.members.size(); ++i) {
          if (i != 0) names += '|';
          const Arg* arg = command.find_arg(group.members[i]);
          names += arg != nullptr ? arg_display(*arg) : std::string(group.members[i]);
        }
        names += '>';
        missing.push_back(std::move(names));
      }
    }
    if (command.has_relations()) [[unlikely]] {
      if (auto e = relations(level, missing)) return e;
    }
    if (!missing.empty()) {
      return fail(level, ErrorKind::MissingRequiredArgument,
                  {{ContextKind::InvalidArg, std::move(missing)}});
    }
    for (const Arg& arg : command.args()) {
      Matches::Entry& entry = entry_of(level, arg);
      if (entry.count() != 0 || entry.given()) continue;  // given, or from the environment
      if (!arg.takes_value()) {
        // A negatable flag may default to true (find_defects allows no other word).
        entry.numbers.push_back(arg.has_default() && arg.default_value() == "true" ? 1 : 0);
      } else if (arg.has_default()) {
        if (auto e = store(level, arg, entry, arg.default_value(), ValueSource::Default)) return e;
      }
    }
    return std::nullopt;
  }

  // The value of an environment setting, through the caller's function when
  // there is one.
  std::optional<std::string> setting(std::string_view name) const {
    if (options_ != nullptr && options_->environment) return options_->environment(name);
    const std::string key(name);
    if (key.find('\0') != std::string::npos) return std::nullopt;
    const char* value = std::getenv(key.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }

 public:
  // Writes the variables of the bound arguments of every level entered, once
  // the whole command line matched.
  void write_bound(Matches& root) const {
    Matches* level = &root;
    std::size_t depth = 0;
    for (const Bound& bound : bound_) {
      for (; depth < bound.depth; ++depth) level = level->sub_.get();
      bound.binding.write(*level, bound.id, bound.action, bound.binding.target);
    }
  }

 private:
  // A bound argument, and the depth of its command's level below the root.
  struct Bound {
    std::size_t depth;
    std::string_view id;
    Action action;
    detail::Binding binding;
  };

  std::vector<Bound> bound_;
  std::vector<std::string_view> list_words_;  // see share_list
  std::size_t depth_ = 0;
  std::span<const std::string_view> words_;
  std::size_t help_width_;
  const ParseOptions* options_;
  std::size_t pos_ = 1;
  std::optional<Error> held_;  // see hold
};

namespace {

Result<Matches> parse_with(const Command& command, std::span<const std::string_view> args,
                           const ParseOptions* options) {
  // The tree stays as given: a deferred root is resolved into a copy of its
  // own level, and the program name only names the root in the texts.
  std::optional<Command> resolved;
  const Command& root = command.is_deferred() ? resolved.emplace(command.resolved()) : command;
  std::string path(root.display_name());
  if (!args.empty() && root.display_name() == root.name()) {
    const std::string_view program = text::last_path_component(args[0]);
    if (!program.empty()) {
      path.clear();
      text::write_visible(path, program, text::Breaks::Escape);
    }
  }
  Matches matches;
  detail::Matcher matcher(args, root.help_width(), options);
  if (std::optional<Error> error = matcher.match(root, path, matches)) return std::move(*error);
  matcher.write_bound(matches);
  return matches;
}

// The words as views: on the stack for a short command line, which spares
// an allocation on most.
Result<Matches> parse_strings(const Command& command, std::span<const std::string> args,
                              const ParseOptions* options) {
  constexpr std::size_t few = 16;
  if (args.size() <= few) {
    std::array<std::string_view, few> views;
    std::copy(args.begin(), args.end(), views.begin());
    return parse_with(command, std::span(views.data(), args.size()), options);
  }
  const std::vector<std::string_view> views(args.begin(), args.end());
  return parse_with(command, views, options);
}

}  // namespace

Result<Matches> parse(const Command& command, std::span<const std::string_view> args) {
  return parse_with(command, args, nullptr);
}

Result<Matches> parse(const Command& command, std::span<const std::string_view> args,
                      const ParseOptions& options) {
  return parse_with(command, args, &options);
}

Result<Matches> parse(const Command& command, std::span<const std::string> args) {
  return parse_strings(command, args, nullptr);
}

Result<Matches> parse(const Command& command, std::span<const std::string> args,
                      const ParseOptions& options) {
  return parse_strings(command, args, &options);
}

Result<Matches> parse(const Command& command, int argc, const char* const* argv,
                      const ParseOptions& options) {
  std::vector<std::string_view> views;
  if (argc > 0 && argv != nullptr) {
    views.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) views.emplace_back(argv[i] != nullptr ? argv[i] : "");
  }
  return parse_with(command, views, &options);
}

}  // namespace cli_parse::cmdline
