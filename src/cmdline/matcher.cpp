// Matching: walks the words once, left to right, one command level at a time.
// Every problem becomes an Error value; nothing here prints or stops.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cmdline/builtin.hpp"
#include "cmdline/help.hpp"
#include "cmdline/parser.hpp"
#include "cmdline/suggest.hpp"
#include "text/utf8.hpp"
#include "value.hpp"

namespace cmdline {

namespace {

// How an argument is named in error messages: "--timeout <TIMEOUT>",
// "--fix", "-m <MESSAGE>", "<ID>", "[MESSAGE]...".
std::string arg_display(const Arg& arg) {
  std::string out;
  if (arg.is_positional()) {
    out += arg.is_required() ? '<' : '[';
    out += arg.value_name();
    out += arg.is_required() ? '>' : ']';
    if (arg.is_multiple()) out += "...";
    return out;
  }
  if (!arg.long_name().empty()) {
    out += "--";
    out += arg.long_name();
  } else {
    out += '-';
    out += arg.short_name();
  }
  if (arg.takes_value()) {
    out += " <";
    out += arg.value_name();
    out += '>';
  }
  return out;
}

// A set-true flag stores a bool whatever value type it declares.
ValueType stored_type(const Arg& arg) noexcept {
  return arg.action() == Action::SetTrue ? ValueType::Bool : arg.value_type();
}

bool looks_like_option(std::string_view word) noexcept {
  return word.size() > 1 && word[0] == '-';
}

class Matcher {
 public:
  explicit Matcher(std::span<const std::string_view> words) noexcept : words_(words) {}

  // Matches the words from `pos_` on against `command`, whose usage path is
  // `path`. Returns the error that ended matching, if any.
  std::optional<Error> match(const Command& command, const std::string& path, Matches& out) {
    Level level{command, path, out};
    out.reserve(command.args().size());
    for (const Arg& arg : command.args()) out.declare(arg.id(), stored_type(arg));

    while (pos_ < words_.size()) {
      const std::string_view word = at(pos_);
      if (!level.only_values) {
        if (word == "--") {
          level.only_values = true;
          ++pos_;
          continue;
        }
        if (word.size() > 2 && word.starts_with("--")) {
          if (auto error = long_option(level, word)) return error;
          continue;
        }
        if (word.size() == 2 && word == "--") continue;
        if (looks_like_option(word)) {
          if (auto error = short_options(level, word)) return error;
          continue;
        }
        if (command.has_subcommands() && !level.positional_taken) {
          if (word == builtin::help_command) return help_request(command, path);
          if (const Command* sub = command.find_subcommand(word)) {
            if (auto error = finish(level, /*has_subcommand=*/true)) return error;
            ++pos_;
            Matches sub_matches;
            std::string sub_path = path;
            sub_path += ' ';
            sub_path += sub->name();
            std::optional<Command> entered;
            if (sub->is_deferred()) sub = &entered.emplace(sub->resolved());
            if (auto error = match(*sub, sub_path, sub_matches)) return error;
            out.set_subcommand(sub->name(), std::move(sub_matches));
            return std::nullopt;
          }
          if (next_positional(level) == nullptr) return invalid_subcommand(command, path, word);
        }
      }
      if (auto error = positional(level, word)) return error;
    }
    return finish(level, /*has_subcommand=*/false);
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
  };

  std::string_view at(std::size_t i) const noexcept { return words_[i]; }

  Error error(ErrorKind kind, const Level& level) const {
    Error e(kind);
    e.complete(level.command);
    return e;
  }
  void add_usage(Error& e, const Command& command, const std::string& path) const {
    e.add_context(ContextKind::Usage, Styled{"Usage: " + render_usage(command, path)});
    e.complete(command);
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

  std::optional<Error> positional(Level& level, std::string_view word) {
    const Arg* arg = next_positional(level);
    if (arg == nullptr) {
      Error e(ErrorKind::UnknownArgument);
      e.add_context(ContextKind::InvalidArg, std::string(word));
      add_usage(e, level.command, level.path);
      return e;
    }
    Matches::Entry& entry = level.out.entry_for(arg->id(), stored_type(*arg));
    if (entry.count == 0) {
      if (auto e = check_group_conflict(level, *arg)) return e;
    }
    if (auto e = store(level, *arg, entry, word)) return e;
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

  // Converts `word` by the argument's type and records it.
  std::optional<Error> store(const Level& level, const Arg& arg, Matches::Entry& entry,
                             std::string_view word) {
    if (entry.source == ValueSource::Default && entry.count != 0) entry.clear();
    entry.source = ValueSource::CommandLine;
    std::string reason;
    switch (arg.value_type()) {
      case ValueType::Text:
        if (!text::is_valid_utf8(word)) {
          Error e(ErrorKind::InvalidUtf8);
          e.add_context(ContextKind::InvalidArg, arg_display(arg));
          add_usage(e, level.command, level.path);
          return e;
        }
        entry.add_text(std::string(word));
        return std::nullopt;
      case ValueType::Path:
        entry.add_text(std::string(word));
        return std::nullopt;
      case ValueType::Bool: {
        bool value = false;
        if (detail::parse_bool(word, value, reason)) {
          entry.add_number(value ? 1 : 0);
          return std::nullopt;
        }
        break;
      }
      case ValueType::U32:
      case ValueType::U64: {
        std::uint64_t value = 0;
        if (detail::parse_unsigned(word, detail::max_of(arg.value_type()), value, reason)) {
          entry.add_number(value);
          return std::nullopt;
        }
        break;
      }
    }
    Error e(ErrorKind::ValueValidation);
    e.add_context(ContextKind::InvalidArg, arg_display(arg));
    e.add_context(ContextKind::InvalidValue,
                  text::is_valid_utf8(word) ? std::string(word) : text::quoted(word));
    e.add_context(ContextKind::Reason, std::move(reason));
    add_usage(e, level.command, level.path);
    return e;
  }

  // An option seen again where it takes a single occurrence.
  std::optional<Error> check_repeat(const Level& level, const Arg& arg,
                                    const Matches::Entry& entry) const {
    if (arg.action() == Action::Append) return std::nullopt;
    if (entry.source != ValueSource::CommandLine || entry.count == 0) return std::nullopt;
    Error e(ErrorKind::ArgumentConflict);
    e.add_context(ContextKind::InvalidArg, arg_display(arg));
    e.add_context(ContextKind::PriorArg, arg_display(arg));
    add_usage(e, level.command, level.path);
    return e;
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
        if (member == arg.id() || level.out.source(member) != ValueSource::CommandLine) continue;
        const Arg* prior = command.find_arg(member);
        if (prior == nullptr) continue;
        Error e(ErrorKind::ArgumentConflict);
        e.add_context(ContextKind::InvalidArg, arg_display(arg));
        e.add_context(ContextKind::PriorArg, arg_display(*prior));
        add_usage(e, command, level.path);
        return e;
      }
    }
    return std::nullopt;
  }

  // Takes the values of an option that takes them: the attached one, or the
  // following words that do not look like options, up to the allowed number.
  std::optional<Error> option_values(Level& level, const Arg& arg,
                                     std::optional<std::string_view> attached) {
    Matches::Entry& entry = level.out.entry_for(arg.id(), stored_type(arg));
    if (auto e = check_repeat(level, arg, entry)) return e;
    if (entry.count == 0) {
      if (auto e = check_group_conflict(level, arg)) return e;
    }
    const ValueRange range = arg.values();
    std::uint32_t taken = 0;
    if (attached) {
      if (auto e = store(level, arg, entry, *attached)) return e;
      ++taken;
    }
    // "--opt=value" carries exactly its own value.
    while (!attached && taken < range.max && pos_ < words_.size()) {
      const std::string_view next = at(pos_);
      if (looks_like_option(next)) break;
      if (taken >= range.min && level.command.has_subcommands() &&
          level.command.find_subcommand(next) != nullptr) {
        break;
      }
      if (auto e = store(level, arg, entry, next)) return e;
      ++pos_;
      ++taken;
    }
    if (taken == 0) {
      Error e(ErrorKind::InvalidValue);
      e.add_context(ContextKind::InvalidArg, arg_display(arg));
      add_usage(e, level.command, level.path);
      return e;
    }
    if (taken < range.min) {
      Error e(ErrorKind::TooFewValues);
      e.add_context(ContextKind::InvalidArg, arg_display(arg));
      e.add_context(ContextKind::ExpectedNumValues, static_cast<std::int64_t>(range.min));
      e.add_context(ContextKind::ActualNumValues, static_cast<std::int64_t>(taken));
      add_usage(e, level.command, level.path);
      return e;
    }
    return std::nullopt;
  }

  std::optional<Error> set_flag(Level& level, const Arg& arg) {
    Matches::Entry& entry = level.out.entry_for(arg.id(), stored_type(arg));
    if (auto e = check_repeat(level, arg, entry)) return e;
    if (auto e = check_group_conflict(level, arg)) return e;
    entry.clear();
    entry.source = ValueSource::CommandLine;
    entry.add_number(1);
    return std::nullopt;
  }

  std::optional<Error> long_option(Level& level, std::string_view word) {
    ++pos_;
    std::string_view name = word.substr(2);
    std::optional<std::string_view> attached;
    if (const auto eq = name.find('='); eq != std::string_view::npos) {
      attached = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const Command& command = level.command;
    const Arg* arg = command.find_long(name);
    if (arg == nullptr) {
      // The built-in flags take no value, like every other flag.
      const bool help = name == builtin::help_long;
      const bool version = name == builtin::version_long && command.has_version();
      if ((help || version) && attached) {
        return value_for_flag(level, help ? builtin::help_arg() : builtin::version_arg(),
                              *attached);
      }
      if (help) return display_help(command, level.path, true);
      if (version) return display_version(command, level.path);
      return unknown_option(level, word, name);
    }
    if (!arg->takes_value()) {
      if (attached) return value_for_flag(level, *arg, *attached);
      return set_flag(level, *arg);
    }
    return option_values(level, *arg, attached);
  }

  // "--flag=value" for a flag that takes none.
  Error value_for_flag(const Level& level, const Arg& flag, std::string_view value) const {
    Error e(ErrorKind::TooManyValues);
    e.add_context(ContextKind::InvalidArg, arg_display(flag));
    e.add_context(ContextKind::InvalidValue, std::string(value));
    add_usage(e, level.command, level.path);
    return e;
  }

  std::optional<Error> short_options(Level& level, std::string_view word) {
    ++pos_;
    const Command& command = level.command;
    for (std::size_t i = 1; i < word.size(); ++i) {
      const char c = word[i];
      const Arg* arg = command.find_short(c);
      if (arg == nullptr) {
        if (c == builtin::help_short) return display_help(command, level.path, false);
        if (c == builtin::version_short && command.has_version()) {
          return display_version(command, level.path);
        }
        const bool ascii = static_cast<unsigned char>(c) < 0x80;
        const std::string shown = ascii ? std::string{'-', c} : std::string(word);
        return unknown_option(level, shown, {});
      }
      if (!arg->takes_value()) {
        if (auto e = set_flag(level, *arg)) return e;
        continue;
      }
      std::string_view rest = word.substr(i + 1);
      std::optional<std::string_view> attached;
      if (rest.starts_with('=')) {
        attached = rest.substr(1);  // "-o=" attaches an empty value, as "--output=" does
      } else if (!rest.empty()) {
        attached = rest;
      }
      return option_values(level, *arg, attached);
    }
    return std::nullopt;
  }

  std::optional<Error> unknown_option(const Level& level, std::string_view word,
                                      std::string_view long_name) const {
    Error e(ErrorKind::UnknownArgument);
    e.add_context(ContextKind::InvalidArg, std::string(word));
    if (!long_name.empty()) {
      std::vector<std::string_view> names;
      for (const Arg& arg : level.command.args()) {
        if (!arg.long_name().empty()) names.push_back(arg.long_name());
      }
      std::vector<std::string> similar = suggestions(long_name, names);
      if (!similar.empty()) {
        for (std::string& s : similar) s.insert(0, "--");
        e.add_context(ContextKind::SuggestedArg, std::move(similar));
      }
    }
    add_usage(e, level.command, level.path);
    return e;
  }

  Error invalid_subcommand(const Command& command, const std::string& path,
                           std::string_view word) const {
    std::vector<std::string_view> names;
    names.reserve(command.subcommands().size() + 4);
    for (const Command& sub : command.subcommands()) {
      names.push_back(sub.name());
      for (const Alias& alias : sub.aliases()) names.push_back(alias.name);
    }
    // The built-in `help` exists only where there are subcommands, and is no
    // tip for the very word that was rejected.
    if (command.has_subcommands() && word != builtin::help_command) {
      names.push_back(builtin::help_command);
    }
    Error e(ErrorKind::InvalidSubcommand);
    e.add_context(ContextKind::InvalidSubcommand, std::string(word));
    std::vector<std::string> similar = suggestions(word, names);
    if (!similar.empty()) e.add_context(ContextKind::SuggestedSubcommand, std::move(similar));
    add_usage(e, command, path);
    return e;
  }

  Error display_help(const Command& command, const std::string& path, bool long_form) const {
    Error e(ErrorKind::DisplayHelp);
    e.set_message(render_help(command, path, long_form));
    e.complete(command);
    return e;
  }

  Error display_version(const Command& command, const std::string& path) const {
    Error e(ErrorKind::DisplayVersion);
    e.set_message(render_version(command, path));
    e.complete(command);
    return e;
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
      const std::string_view name = at(pos_);
      const Command* sub = target->find_subcommand(name);
      if (sub == nullptr && name == builtin::help_command && target->has_subcommands()) {
        entered.emplace(Command(builtin::help_command)
                            .about(builtin::help_command_about)
                            .arg(builtin::help_command_list_arg()));
        sub = &*entered;
      } else if (sub != nullptr && sub->is_deferred()) {
        Command resolved = sub->resolved();  // `sub` may live in `entered`
        sub = &entered.emplace(std::move(resolved));
      }
      if (sub == nullptr) return invalid_subcommand(*target, target_path, name);
      target = sub;
      target_path += ' ';
      target_path += sub->name();
    }
    return display_help(*target, target_path, true);
  }

  // The checks that follow matching a level, then defaults.
  std::optional<Error> finish(Level& level, bool has_subcommand) {
    const Command& command = level.command;
    Matches& out = level.out;
    if (!has_subcommand) {
      if (command.is_arg_required_else_help() && !out.any_given()) {
        Error e(ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand);
        e.set_message(render_help(command, level.path, false));
        e.complete(command);
        return e;
      }
      if (command.is_subcommand_required()) {
        Error e(ErrorKind::MissingSubcommand);
        e.add_context(ContextKind::Command, level.path);
        std::vector<std::string> valid;
        for (const Command& sub : command.subcommands()) {
          if (!sub.is_hidden()) valid.emplace_back(sub.name());
        }
        valid.emplace_back(builtin::help_command);
        e.add_context(ContextKind::ValidSubcommand, std::move(valid));
        add_usage(e, command, level.path);
        return e;
      }
    }
    std::vector<std::string> missing;
    for (const Arg& arg : command.args()) {
      if (arg.is_required() && out.value_count(arg.id()) == 0) missing.push_back(arg_display(arg));
    }
    for (std::size_t g = 0; g < command.group_count(); ++g) {
      const GroupInfo group = command.group(g);
      std::size_t present = 0;
      for (std::string_view member : group.members) {
        if (out.source(member) == ValueSource::CommandLine) ++present;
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
    if (!missing.empty()) {
      Error e(ErrorKind::MissingRequiredArgument);
      e.add_context(ContextKind::InvalidArg, std::move(missing));
      add_usage(e, command, level.path);
      return e;
    }
    for (const Arg& arg : command.args()) {
      Matches::Entry& entry = out.entry_for(arg.id(), stored_type(arg));
      if (entry.count != 0) continue;
      entry.source = ValueSource::Default;
      if (arg.action() == Action::SetTrue) {
        entry.add_number(0);
      } else if (arg.has_default()) {
        if (auto e = store_default(level, arg, entry)) return e;
      }
    }
    return std::nullopt;
  }

  std::optional<Error> store_default(const Level& level, const Arg& arg, Matches::Entry& entry) {
    std::optional<Error> e = store(level, arg, entry, arg.default_value());
    entry.source = ValueSource::Default;
    return e;
  }

  std::span<const std::string_view> words_;
  std::size_t pos_ = 1;
};

}  // namespace

Result<Matches> parse(Command& command, std::span<const std::string_view> args) {
  if (command.is_deferred()) command = command.resolved();
  std::string path;
  if (!args.empty() && command.display_name() == command.name()) {
    std::string_view program(args[0]);
    if (const auto slash = program.find_last_of('/'); slash != std::string_view::npos) {
      program.remove_prefix(slash + 1);
    }
    if (!program.empty() && program != command.name()) command.set_display_name(program);
  }
  path = command.display_name();
  Matches matches;
  Matcher matcher(args);
  if (std::optional<Error> error = matcher.match(command, path, matches)) {
    return std::move(*error);
  }
  return matches;
}

Result<Matches> parse(Command& command, std::span<const std::string> args) {
  // One matcher serves both spellings of a vector: it reads views, kept on
  // the stack for any usual length.
  std::array<std::string_view, 16> near;
  std::vector<std::string_view> far;
  std::span<std::string_view> views(near.data(), args.size());
  if (args.size() > near.size()) {
    far.resize(args.size());
    views = far;
  }
  std::copy(args.begin(), args.end(), views.begin());
  return parse(command, std::span<const std::string_view>(views));
}

}  // namespace cmdline
