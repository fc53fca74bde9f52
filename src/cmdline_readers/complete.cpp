// Completion: walks the words before the cursor the way the matcher does,
// without converting or storing values, then lists what the tree allows in
// the word under the cursor.

#include "cli_parse/cmdline_readers/complete.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "cli_parse/cmdline/builtin.hpp"
#include "words.hpp"

namespace cli_parse::cmdline {

namespace {

using detail::looks_like_option;

class Walk {
 public:
  explicit Walk(const Command& root) { enter(root); }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

  // Reads one word before the cursor, as the matcher would. False when the
  // command line cannot match from here on.
  bool step(std::string_view word) {
    if (naming_help_) {
      const Command* sub = command_.find_subcommand(word);
      if (sub == nullptr) return false;
      enter(sub->entered_from(command_));
      naming_help_ = true;
      return true;
    }
    if (pending_ != nullptr) {
      if (detail::continues_values(command_, *pending_, pending_taken_, word)) {
        if (++pending_taken_ >= pending_->values().max) pending_ = nullptr;
        return true;
      }
      if (pending_taken_ < pending_->values().min) return false;
      pending_ = nullptr;
    }
    if (!only_values_) {
      if (word == detail::end_of_options) {
        only_values_ = true;
        return true;
      }
      if (detail::is_long_option(word)) return long_option(word);
      if (looks_like_option(word)) return short_options(word);
      if (command_.has_subcommands() && !positional_taken_) {
        if (word == builtin::help_command) {
          naming_help_ = true;
          return true;
        }
        if (const Command* sub = command_.find_subcommand(word)) {
          enter(sub->entered_from(command_));
          return true;
        }
        if (next_positional() == nullptr) return false;
      }
    }
    return take_positional();
  }

  // What may stand in `word`, the word under the cursor.
  Completion at(std::string_view word) const {
    Completion out;
    if (naming_help_) {
      subcommands(word, out, /*with_help=*/false);
      return out;
    }
    if (pending_ != nullptr &&
        (!looks_like_option(word) ||
         (pending_->allows_hyphen_values() && pending_taken_ < pending_->values().min))) {
      value(*pending_, {}, word, out);
      return out;
    }
    if (pending_ != nullptr && pending_taken_ < pending_->values().min) return out;
    if (only_values_) {
      out.paths = true;
      return out;
    }
    if (detail::is_long_option(word)) {
      const auto [name, attached] = detail::split_long_option(word);
      if (!attached) {
        options(word, out);
        return out;
      }
      const Arg* arg = command_.find_long(name);
      if (arg != nullptr && arg->takes_value() && allowed(*arg)) {
        value(*arg, word.substr(0, word.size() - attached->size()), *attached, out);
      }
      return out;
    }
    if (word.starts_with('-')) {
      if (word.size() > 2 && word[1] != '-') {
        cluster(word, out);
      } else {
        options(word, out);
      }
      return out;
    }
    if (command_.has_subcommands() && !positional_taken_) subcommands(word, out, true);
    if (const Arg* arg = next_positional()) {
      value(*arg, {}, word, out);
      // The word may as well be one of the positionals that take a list's last words.
      if (arg == open_list_) {
        for (const Arg* next = arg + 1; next != command_.args().data() + command_.args().size();
             ++next) {
          if (next->is_positional()) value(*next, {}, word, out);
        }
      }
    }
    return out;
  }

 private:
  // Moves to `command`, with its deferred contents applied and the globals
  // of the level above it added (Command::entered_from).
  void enter(Command command) {
    command_ = command.is_deferred() ? command.resolved() : std::move(command);
    given_.clear();
    pending_ = nullptr;
    pending_taken_ = 0;
    open_list_ = nullptr;
    positional_index_ = 0;
    positional_taken_ = false;
    only_values_ = false;
    naming_help_ = false;
  }

  const Arg* next_positional() const noexcept {
    if (open_list_ != nullptr) return open_list_;
    std::size_t seen = 0;
    for (const Arg& arg : command_.args()) {
      if (!arg.is_positional()) continue;
      if (seen++ == positional_index_) return &arg;
    }
    return nullptr;
  }

  bool given(std::string_view id, bool negated = false) const noexcept {
    return std::find(given_.begin(), given_.end(), Given{id, negated}) != given_.end();
  }

  // Another member of a group that allows only one is given already.
  bool ruled_out_by_group(const Arg& arg) const noexcept {
    for (std::size_t g = 0; g < command_.group_count(); ++g) {
      const GroupInfo group = command_.group(g);
      if (group.multiple) continue;
      if (std::find(group.members.begin(), group.members.end(), arg.id()) == group.members.end()) {
        continue;
      }
      for (std::string_view member : group.members) {
        if (member != arg.id() && (given(member) || given(member, true))) return true;
      }
    }
    return false;
  }

  // An argument given already conflicts with `arg`, or `arg` with it.
  bool ruled_out_by_conflict(const Arg& arg) const noexcept {
    if (!command_.has_relations()) return false;
    const std::span<const std::string_view> own = arg.conflicting_args();
    if (std::any_of(own.begin(), own.end(), [&](std::string_view id) { return given(id); })) {
      return true;
    }
    return std::any_of(given_.begin(), given_.end(), [&](const Given& g) {
      const Arg* other = command_.find_arg(g.id);
      if (other == nullptr) return false;
      const std::span<const std::string_view> theirs = other->conflicting_args();
      return std::find(theirs.begin(), theirs.end(), arg.id()) != theirs.end();
    });
  }

  // May the argument (its negation, for `negated`) be given (again) here:
  // the matcher's repeat and group rules. A flag given again changes
  // nothing, so it is not offered again unless it counts.
  bool allowed(const Arg& arg, bool negated = false) const noexcept {
    if (given(arg.id(), negated)) {
      return arg.is_repeatable() || (arg.may_repeat() && arg.takes_value());
    }
    if (arg.is_negatable() && given(arg.id(), !negated)) return true;
    return !ruled_out_by_group(arg) && !ruled_out_by_conflict(arg);
  }

  void give(const Arg& arg, bool negated = false) {
    if (!given(arg.id(), negated)) given_.push_back({arg.id(), negated});
  }

  bool take_positional() {
    const Arg* arg = next_positional();
    if (arg == nullptr || (!given(arg->id()) && ruled_out_by_group(*arg))) return false;
    give(*arg);
    positional_taken_ = true;
    if (arg->is_multiple()) {
      open_list_ = arg;
      if (arg->is_trailing()) only_values_ = true;
    } else {
      ++positional_index_;
    }
    return true;
  }

  // Starts taking the values of an option, unless one is attached.
  bool option_given(const Arg& arg, bool attached, bool negated = false) {
    if (!allowed(arg, negated)) return false;
    give(arg, negated);
    if (!arg.takes_value()) return !attached;
    // An optional value is only ever attached: the next word is not its.
    if (!attached && !arg.has_optional_value()) {
      pending_ = &arg;
      pending_taken_ = 0;
    }
    return true;
  }

  bool long_option(std::string_view word) {
    const auto [name, attached] = detail::split_long_option(word);
    // An unknown option ends the match; so do the built-in help and version.
    if (const Arg* arg = command_.find_long(name)) return option_given(*arg, attached.has_value());
    const Arg* negated = command_.find_negated(name);
    return negated != nullptr && option_given(*negated, attached.has_value(), true);
  }

  bool short_options(std::string_view word) {
    for (std::size_t i = 1; i < word.size(); ++i) {
      const Arg* arg = command_.find_short(word[i]);
      if (arg == nullptr) return false;
      // A flag's letter is followed by more letters, not by a value.
      const bool attached =
          arg->takes_value() && detail::short_attached(word.substr(i + 1)).has_value();
      if (!option_given(*arg, attached)) return false;
      if (arg->takes_value()) return true;
    }
    return true;
  }

  static void offer(Completion& out, std::string_view prefix, std::string word,
                    std::string_view help) {
    if (word.starts_with(prefix)) out.candidates.push_back({std::move(word), std::string(help)});
  }

  // The options allowed here whose spelling begins with `prefix`, long and
  // short, in the order help lists them.
  void options(std::string_view prefix, Completion& out) const {
    const auto spellings = [&](const Arg& arg) {
      if (allowed(arg)) {
        if (!arg.long_name().empty()) {
          offer(out, prefix, "--" + std::string(arg.long_name()), arg.help());
        }
        if (arg.short_name() != 0) {
          offer(out, prefix, std::string{'-', arg.short_name()}, arg.help());
        }
        for (const ArgAlias& alias : arg.aliases()) {
          if (alias.visible) offer(out, prefix, std::string(alias.name), arg.help());
        }
      }
      if (arg.is_negatable() && allowed(arg, true)) {
        offer(out, prefix, negation_name(arg.long_name()), arg.help());
      }
    };
    for (const Arg& arg : command_.args()) {
      if (!arg.is_positional() && !arg.is_hidden()) spellings(arg);
    }
    for (const Arg& arg : builtin::options(command_)) spellings(arg);
  }

  // "-abc": flags, up to an option that takes the rest of the word as its value.
  void cluster(std::string_view word, Completion& out) const {
    for (std::size_t i = 1; i < word.size(); ++i) {
      const Arg* arg = command_.find_short(word[i]);
      if (arg == nullptr || !allowed(*arg)) return;
      if (!arg->takes_value()) continue;
      const std::string_view rest = word.substr(i + 1);
      const std::size_t skip = rest.starts_with('=') ? 1 : 0;
      value(*arg, word.substr(0, i + 1 + skip), rest.substr(skip), out);
      return;
    }
    out.candidates.push_back({std::string(word), {}});
  }

  void subcommands(std::string_view prefix, Completion& out, bool with_help) const {
    for (const Command& sub : command_.subcommands()) {
      if (sub.is_hidden()) continue;
      offer(out, prefix, std::string(sub.name()), sub.about());
      for (const Alias& alias : sub.aliases()) {
        if (alias.visible) offer(out, prefix, std::string(alias.name), sub.about());
      }
    }
    if (with_help && builtin::has_help_command(command_)) {
      offer(out, prefix, std::string(builtin::help_command), builtin::help_command_about);
    }
  }

  // A value of `arg` that begins with `typed`, written after `lead` in the
  // word: after the last delimiter, for an argument that has one.
  static void value(const Arg& arg, std::string_view lead, std::string_view typed,
                    Completion& out) {
    std::string joined;
    if (const std::size_t last = arg.value_delimiter() == 0 ? std::string_view::npos
                                                            : typed.rfind(arg.value_delimiter());
        last != std::string_view::npos) {
      joined = std::string(lead).append(typed.substr(0, last + 1));
      lead = joined;
      typed.remove_prefix(last + 1);
    }
    if (arg.value_type() == ValueType::Path) {
      out.paths = true;
      out.path_prefix = lead;
    } else if (arg.value_type() == ValueType::Bool) {
      for (const std::string_view word : std::array<std::string_view, 2>{"true", "false"}) {
        if (word.starts_with(typed)) out.candidates.push_back({std::string(lead).append(word), {}});
      }
    } else if (arg.value_type() == ValueType::Choice) {
      for (const Choice& choice : arg.choices()) {
        if (choice.word.starts_with(typed)) {
          out.candidates.push_back(
              {std::string(lead).append(choice.word), std::string(choice.help)});
        }
      }
    }
  }

  // An argument given at this level, or its negation.
  struct Given {
    std::string_view id;
    bool negated = false;
    friend bool operator==(const Given&, const Given&) = default;
  };

  Command command_{""};
  std::vector<Given> given_;      // each once
  const Arg* pending_ = nullptr;  // an option whose values come next
  std::uint32_t pending_taken_ = 0;
  const Arg* open_list_ = nullptr;  // a multi-value positional still collecting
  std::size_t positional_index_ = 0;
  bool positional_taken_ = false;
  bool only_values_ = false;  // after "--" or inside a trailing list
  bool naming_help_ = false;  // after `help`: each word names a subcommand
};

// Help texts are one line in the answer.
std::string one_line(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\n', ' ');
  std::replace(out.begin(), out.end(), '\t', ' ');
  std::replace(out.begin(), out.end(), '\r', ' ');
  return out;
}

bool fits_a_line(std::string_view word) {
  return word.find_first_of("\n\t\r") == std::string_view::npos;
}

}  // namespace

Completion complete(const Command& command, std::span<const std::string_view> words,
                    std::size_t index) {
  if (index == 0 || index > words.size()) return {};
  Walk walk(command);
  for (std::size_t i = 1; i < index; ++i) {
    if (!walk.step(words[i])) return {};
  }
  return walk.at(index < words.size() ? words[index] : std::string_view{});
}

std::string render_completion(const Completion& completion) {
  std::string out;
  if (completion.paths && fits_a_line(completion.path_prefix)) {
    out += "paths\t";
    out += completion.path_prefix;
  } else {
    out += "words";
  }
  out += '\n';
  for (const Candidate& candidate : completion.candidates) {
    if (!fits_a_line(candidate.word)) continue;
    out += candidate.word;
    out += '\t';
    out += one_line(candidate.help);
    out += '\n';
  }
  return out;
}

}  // namespace cli_parse::cmdline
