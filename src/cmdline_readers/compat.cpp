// The compatibility check: walks two manifests side by side, matching
// commands by name (or a former name kept as an alias), arguments and groups
// by id.

#include "cli_parse/cmdline_readers/compat.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "cli_parse/text/escape.hpp"
#include "value.hpp"

namespace cli_parse::cmdline {

namespace {

std::string in_quotes(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// Every value `from` accepts, `to` accepts too, and reads the same.
bool widens(ValueType from, ValueType to) {
  if (from == to || to == ValueType::Path) return true;
  switch (to) {
    case ValueType::Text:
      return from != ValueType::Path;
    case ValueType::U64:
      return from == ValueType::U32;
    case ValueType::I64:
      return from == ValueType::U32 || from == ValueType::I32;
    case ValueType::F64:  // exactly: up to 2^53
      return from == ValueType::U32 || from == ValueType::I32;
    default:
      return false;
  }
}

// Some number that `before` allows, `after` refuses.
bool narrows(const NumberRange& before, const NumberRange& after) {
  const bool lower =
      after.has_min && (!before.has_min || after.min > before.min ||
                        (after.min == before.min && after.min_open && !before.min_open));
  const bool upper =
      after.has_max && (!before.has_max || after.max < before.max ||
                        (after.max == before.max && after.max_open && !before.max_open));
  return lower || upper;
}

std::string range_shown(const NumberRange& range) {
  return range.is_bounded() ? in_quotes(detail::range_text(range)) : std::string("none");
}

std::string_view path_kind_text(PathKind kind) {
  switch (kind) {
    case PathKind::File:
      return "an existing file";
    case PathKind::Folder:
      return "an existing folder";
    case PathKind::Any:
      break;
  }
  return "any path";
}

std::string_view arg_kind_text(ArgKind kind) {
  switch (kind) {
    case ArgKind::Positional:
      return "positional";
    case ArgKind::Option:
      return "an option";
    case ArgKind::Flag:
      return "a flag";
  }
  return "?";
}

// How a change names an argument: "option '--reply-to'", "argument 'TARGET'".
std::string label(const ManifestArg& arg) {
  if (arg.kind == ArgKind::Positional) return "argument " + in_quotes(arg.value_name);
  const std::string name = !arg.long_name.empty() ? "--" + arg.long_name : "-" + arg.short_name;
  return (arg.kind == ArgKind::Flag ? "flag " : "option ") + in_quotes(name);
}

std::string shown(const std::optional<std::string>& value) {
  return value ? in_quotes(*value) : std::string("none");
}

std::string count_range(ValueRange range) {
  if (range.max == ValueRange::unbounded) return std::to_string(range.min) + " or more";
  if (range.min == range.max) return std::to_string(range.min);
  return std::to_string(range.min) + " to " + std::to_string(range.max);
}

// The items of a list by a name of theirs, found in logarithmic time: a
// comparison meets lists of tens of thousands of choices, and looking each
// up in the other list from its start would take the square of that.
class NameIndex {
 public:
  static constexpr std::size_t none = static_cast<std::size_t>(-1);

  template <class T, class Name>
  NameIndex(const std::vector<T>& items, Name name) {
    entries_.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) add(name(items[i]), i);
    seal();
  }
  NameIndex() = default;

  // Items are added in their order; seal() before the first lookup.
  void add(std::string_view name, std::size_t item) { entries_.emplace_back(name, item); }
  void seal() { std::sort(entries_.begin(), entries_.end()); }

  // The first item and the last item of `name` in the list; none when no item has it.
  std::size_t first(std::string_view name) const {
    const auto [from, to] = range(name);
    return from == to ? none : from->second;
  }
  std::size_t last(std::string_view name) const {
    const auto [from, to] = range(name);
    return from == to ? none : std::prev(to)->second;
  }
  bool has(std::string_view name) const { return first(name) != none; }

 private:
  using Entry = std::pair<std::string_view, std::size_t>;

  std::pair<std::vector<Entry>::const_iterator, std::vector<Entry>::const_iterator> range(
      std::string_view name) const {
    return std::equal_range(entries_.begin(), entries_.end(), Entry{name, 0},
                            [](const Entry& x, const Entry& y) { return x.first < y.first; });
  }

  std::vector<Entry> entries_;
};

const auto alias_name = [](const ManifestAlias& alias) -> std::string_view { return alias.name; };
const auto command_name = [](const ManifestCommand& c) -> std::string_view { return c.name; };
const auto choice_word = [](const ManifestChoice& c) -> std::string_view { return c.word; };
const auto id_of = [](const auto& item) -> std::string_view { return item.id; };
const auto itself = [](const std::string& text) -> std::string_view { return text; };

// Each positional of a command by its id, its item the position, from 1.
NameIndex positions(const ManifestCommand& command) {
  NameIndex out;
  std::size_t n = 0;
  for (const ManifestArg& arg : command.args) {
    if (arg.kind == ArgKind::Positional) out.add(arg.id, ++n);
  }
  out.seal();
  return out;
}

// Whether a choice of one word in both lists has another help in `after`.
bool choice_help_changed(const ManifestArg& before, const ManifestArg& after) {
  // Sorted by word, then help: the helps of one word run from the least to
  // the greatest, and some differs from `help` unless both ends equal it.
  std::vector<std::pair<std::string_view, std::string_view>> helps;
  helps.reserve(before.choices.size());
  for (const ManifestChoice& c : before.choices) helps.emplace_back(c.word, c.help);
  std::sort(helps.begin(), helps.end());
  for (const ManifestChoice& c : after.choices) {
    const auto [from, to] = std::equal_range(
        helps.begin(), helps.end(), std::pair<std::string_view, std::string_view>{c.word, {}},
        [](const auto& x, const auto& y) { return x.first < y.first; });
    if (from != to && (from->second != c.help || std::prev(to)->second != c.help)) return true;
  }
  return false;
}

// A command's path, written out once a change there is reported, and only
// then: a long name above many commands is not copied for each of them.
class CommandPath {
 public:
  CommandPath(const CommandPath* parent, std::string_view name) : parent_(parent), name_(name) {}

  const std::string& text() const {
    if (!text_) {
      text_ = parent_ != nullptr ? parent_->text() + " " + std::string(name_) : std::string(name_);
    }
    return *text_;
  }

 private:
  const CommandPath* parent_;
  std::string_view name_;
  mutable std::optional<std::string> text_;
};

class Comparison {
 public:
  std::vector<Change> changes;

  void command(const CommandPath& path, const ManifestCommand& b, const ManifestCommand& a) {
    aliases(path, b, a);
    if (b.hidden != a.hidden) compatible(path, a.hidden ? "now hidden" : "no longer hidden");
    if (b.about != a.about || b.long_about != a.long_about) compatible(path, "about text changed");
    if (b.version && !a.version) breaking(path, "'--version' removed");
    if (!b.version && a.version) compatible(path, "'--version' added");
    if (b.version && a.version && *b.version != *a.version) {
      compatible(path,
                 "version changed from " + in_quotes(*b.version) + " to " + in_quotes(*a.version));
    }
    if (b.subcommand_required != a.subcommand_required) {
      if (a.subcommand_required) {
        breaking(path, "a subcommand is now required");
      } else {
        compatible(path, "a subcommand is no longer required");
      }
    }
    if (b.help_when_bare != a.help_when_bare) {
      if (a.help_when_bare) {
        breaking(path, "a bare command line now answers with help");
      } else {
        compatible(path, "a bare command line no longer answers with help");
      }
    }
    groups(path, b, a);
    args(path, b, a);
    subcommands(path, b, a);
  }

 private:
  void breaking(const CommandPath& path, std::string what) {
    changes.push_back({Impact::Breaking, path.text(), std::move(what)});
  }
  void compatible(const CommandPath& path, std::string what) {
    changes.push_back({Impact::Compatible, path.text(), std::move(what)});
  }

  void aliases(const CommandPath& path, const ManifestCommand& b, const ManifestCommand& a) {
    const NameIndex before(b.aliases, alias_name);
    const NameIndex after(a.aliases, alias_name);
    for (const ManifestAlias& alias : b.aliases) {
      const std::size_t now = after.first(alias.name);
      if (now == NameIndex::none) {
        if (a.name != alias.name) breaking(path, "alias " + in_quotes(alias.name) + " removed");
      } else if (a.aliases[now].visible != alias.visible) {
        compatible(path, "alias " + in_quotes(alias.name) +
                             (a.aliases[now].visible ? " now shown" : " now hidden"));
      }
    }
    for (const ManifestAlias& alias : a.aliases) {
      if (b.name != alias.name && !before.has(alias.name)) {
        compatible(path, "new alias " + in_quotes(alias.name));
      }
    }
  }

  void subcommands(const CommandPath& path, const ManifestCommand& b, const ManifestCommand& a) {
    // A subcommand of the same name (the last, as the parser's lookup finds
    // it), else the first that keeps the old name as an alias.
    const NameIndex names(a.subcommands, command_name);
    NameIndex aliases;
    for (std::size_t i = 0; i < a.subcommands.size(); ++i) {
      for (const ManifestAlias& alias : a.subcommands[i].aliases) aliases.add(alias.name, i);
    }
    aliases.seal();
    std::vector<bool> matched(a.subcommands.size(), false);
    for (const ManifestCommand& before : b.subcommands) {
      std::size_t now = names.last(before.name);
      if (now == NameIndex::none) now = aliases.first(before.name);
      if (now == NameIndex::none) {
        breaking(path, "subcommand " + in_quotes(before.name) + " removed");
        continue;
      }
      const ManifestCommand& after = a.subcommands[now];
      matched[now] = true;
      if (after.name != before.name) {
        compatible(path, "subcommand " + in_quotes(before.name) + " renamed to " +
                             in_quotes(after.name) + ", the old name kept as an alias");
      }
      command(CommandPath(&path, before.name), before, after);
    }
    for (std::size_t i = 0; i < a.subcommands.size(); ++i) {
      if (!matched[i]) compatible(path, "new subcommand " + in_quotes(a.subcommands[i].name));
    }
  }

  void groups(const CommandPath& path, const ManifestCommand& b, const ManifestCommand& a) {
    const NameIndex before_ids(b.groups, id_of);
    const NameIndex after_ids(a.groups, id_of);
    for (const ManifestGroup& before : b.groups) {
      const std::size_t now = after_ids.first(before.id);
      if (now == NameIndex::none) {
        compatible(path, "group " + in_quotes(before.id) + " removed");
        continue;
      }
      const ManifestGroup* after = &a.groups[now];
      if (*after == before) continue;
      bool tighter = (after->required && !before.required) || (before.multiple && !after->multiple);
      if (!tighter && !after->multiple) {
        const NameIndex was(before.members, itself);
        for (const std::string& member : after->members) tighter = tighter || !was.has(member);
      }
      if (!tighter && after->required) {
        const NameIndex is(after->members, itself);
        for (const std::string& member : before.members) tighter = tighter || !is.has(member);
      }
      if (tighter) {
        breaking(path, "group " + in_quotes(before.id) + " now constrains more");
      } else {
        compatible(path, "group " + in_quotes(before.id) + " changed");
      }
    }
    for (const ManifestGroup& after : a.groups) {
      if (before_ids.has(after.id)) continue;
      if (after.required || (!after.multiple && after.members.size() > 1)) {
        breaking(path, "new group " + in_quotes(after.id) + " that constrains its members");
      } else {
        compatible(path, "new group " + in_quotes(after.id));
      }
    }
  }

  void names(const CommandPath& path, const ManifestArg& b, const ManifestArg& a,
             const std::string& before_name, const std::string& after_name,
             std::string_view dashes) {
    if (before_name == after_name) return;
    const std::string was = in_quotes(std::string(dashes) + before_name);
    const std::string now = in_quotes(std::string(dashes) + after_name);
    if (before_name.empty()) {
      compatible(path, label(a) + ": new name " + now);
    } else if (after_name.empty()) {
      breaking(path, label(b) + ": name " + was + " removed");
    } else {
      breaking(path, label(b) + " renamed to " + now);
    }
  }

  // `at_b` and `at_a`: the positions of the positionals of the two commands.
  void arg(const CommandPath& path, const NameIndex& at_b, const NameIndex& at_a,
           const ManifestArg& b, const ManifestArg& a) {
    if (b.kind != a.kind) {
      breaking(path, label(b) + " turned " + std::string(arg_kind_text(a.kind)));
      return;
    }
    names(path, b, a, b.long_name, a.long_name, "--");
    names(path, b, a, b.short_name, a.short_name, "-");
    const std::string name = label(a);
    if (b.kind == ArgKind::Positional && at_b.first(b.id) != at_a.first(a.id)) {
      breaking(path, name + " moved from position " + std::to_string(at_b.first(b.id)) + " to " +
                         std::to_string(at_a.first(a.id)));
    }
    if (b.kind != ArgKind::Flag && b.type != a.type) {
      const std::string change =
          std::string(detail::type_name(b.type)) + " to " + std::string(detail::type_name(a.type));
      if (widens(b.type, a.type)) {
        compatible(path, name + ": value type widened from " + change);
      } else {
        breaking(path, name + ": value type narrowed from " + change);
      }
    }
    if (b.required != a.required) {
      if (a.required) {
        breaking(path, name + " now required");
      } else {
        compatible(path, name + " no longer required");
      }
    }
    if (b.default_value != a.default_value) {
      breaking(path, name + ": default changed from " + shown(b.default_value) + " to " +
                         shown(a.default_value));
    }
    if (b.values != a.values) {
      const std::string change = count_range(b.values) + " to " + count_range(a.values);
      if (a.values.min > b.values.min || a.values.max < b.values.max) {
        breaking(path, name + ": number of values narrowed from " + change);
      } else {
        compatible(path, name + ": number of values widened from " + change);
      }
    }
    if (is_repeatable(b.action) && !is_repeatable(a.action)) {
      breaking(path, name + " may no longer be repeated");
    } else if (!is_repeatable(b.action) && is_repeatable(a.action)) {
      compatible(path, name + " may now be repeated");
    } else if (b.action != a.action) {
      breaking(path, name + (a.action == Action::Count ? " now counts its occurrences"
                                                       : " no longer counts its occurrences"));
    }
    choices(path, name, b, a);
    if (b.range != a.range) {
      const std::string change = range_shown(b.range) + " to " + range_shown(a.range);
      if (narrows(b.range, a.range)) {
        breaking(path, name + ": range narrowed from " + change);
      } else {
        compatible(path, name + ": range widened from " + change);
      }
    }
    if (b.path_kind != a.path_kind) {
      if (a.path_kind != PathKind::Any) {
        breaking(path, name + ": now must be " + std::string(path_kind_text(a.path_kind)));
      } else {
        compatible(path, name + ": no longer must be " + std::string(path_kind_text(b.path_kind)));
      }
    }
    if (b.own_check != a.own_check) {
      if (a.own_check) {
        breaking(path, name + ": now checked by the program");
      } else {
        compatible(path, name + ": no longer checked by the program");
      }
    }
    if (b.env != a.env) {
      if (!b.env) {
        compatible(path, name + ": new environment setting " + in_quotes(*a.env));
      } else if (!a.env) {
        breaking(path, name + ": environment setting " + in_quotes(*b.env) + " removed");
      } else {
        breaking(path, name + ": environment setting " + in_quotes(*b.env) + " renamed to " +
                           in_quotes(*a.env));
      }
    }
    if (b.negatable != a.negatable) {
      const std::string negation = in_quotes(negation_name(a.long_name));
      if (a.negatable) {
        compatible(path, name + ": new name " + negation);
      } else {
        breaking(path, name + ": name " + in_quotes(negation_name(b.long_name)) + " removed");
      }
    }
    if (b.heading != a.heading) compatible(path, name + ": heading changed");
    if (b.trailing != a.trailing) {
      breaking(path, name + (a.trailing ? ": now takes every remaining word"
                                        : ": no longer takes every remaining word"));
    }
    if (b.value_name != a.value_name) {
      compatible(path, name + ": value name changed from " + in_quotes(b.value_name));
    }
    if (b.help != a.help || b.long_help != a.long_help || choice_help_changed(b, a)) {
      compatible(path, name + ": help changed");
    }
  }

  void choices(const CommandPath& path, const std::string& name, const ManifestArg& b,
               const ManifestArg& a) {
    if (b.type != ValueType::Choice || a.type != ValueType::Choice) return;
    const NameIndex before(b.choices, choice_word);
    const NameIndex after(a.choices, choice_word);
    for (const ManifestChoice& choice : b.choices) {
      if (!after.has(choice.word)) {
        breaking(path, name + ": choice " + in_quotes(choice.word) + " removed");
      }
    }
    for (const ManifestChoice& choice : a.choices) {
      if (!before.has(choice.word)) {
        compatible(path, name + ": new choice " + in_quotes(choice.word));
      }
    }
  }

  void args(const CommandPath& path, const ManifestCommand& b, const ManifestCommand& a) {
    const NameIndex before_ids(b.args, id_of);
    const NameIndex after_ids(a.args, id_of);
    const NameIndex at_b = positions(b);
    const NameIndex at_a = positions(a);
    for (const ManifestArg& before : b.args) {
      const std::size_t now = after_ids.first(before.id);
      if (now == NameIndex::none) {
        breaking(path, label(before) + " removed");
      } else {
        arg(path, at_b, at_a, before, a.args[now]);
      }
    }
    for (const ManifestArg& after : a.args) {
      if (before_ids.has(after.id)) continue;
      if (after.required) {
        breaking(path, "new required " + label(after));
      } else {
        compatible(path, "new " + label(after));
      }
    }
  }
};

}  // namespace

std::vector<Change> compare_manifests(const Manifest& before, const Manifest& after) {
  Comparison comparison;
  comparison.command(CommandPath(nullptr, before.root.name), before.root, after.root);
  if (before.root.name != after.root.name) {
    comparison.changes.insert(comparison.changes.begin(),
                              {Impact::Breaking, before.root.name,
                               "the program renamed to " + in_quotes(after.root.name)});
  }
  std::stable_partition(comparison.changes.begin(), comparison.changes.end(),
                        [](const Change& c) { return c.impact == Impact::Breaking; });
  return std::move(comparison.changes);
}

std::string render_changes(std::span<const Change> changes) {
  std::string out;
  for (const Change& change : changes) {
    out += change.impact == Impact::Breaking ? "breaking: " : "compatible: ";
    // Names come from manifest files, which anyone may write: no control of
    // theirs reaches a terminal.
    text::write_visible(out, change.path, text::Breaks::Escape);
    out += ": ";
    text::write_visible(out, change.what, text::Breaks::Escape);
    out += '\n';
  }
  return out;
}

}  // namespace cli_parse::cmdline
