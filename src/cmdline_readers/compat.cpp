// The compatibility check: walks two manifests side by side, matching
// commands by name (or a former name kept as an alias), arguments and groups
// by id.

#include "cmdline_readers/compat.hpp"

#include <algorithm>
#include <optional>

#include "value.hpp"

namespace cmdline {

namespace {

std::string in_quotes(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// Every value `from` accepts, `to` accepts too, and reads the same.
bool widens(ValueType from, ValueType to) {
  // Any type may turn into Path. The reverse does not hold even for Text, which refuses words that
  // are not UTF-8.
  if (from == to || to == ValueType::Path) return true;
  switch (to) {
    case ValueType::Text:
      return from != ValueType::Path;
    // U64 to I64 is no widening, because the upper half of U64 does not fit, and neither is I32 to
    // U64, because of the negative numbers. For F64 the 64-bit types are left out, since 2^53 + 1,
    // for one, has no exact double.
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
  // Each end is judged alone, and one tighter end is enough: "1 to 10" to "5 to 20" narrows,
  // because 1 is now refused. At an equal limit, an end that turns open narrows too, as it drops
  // the limit itself.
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
  // A positional has no dashed name, so its value name stands in. Otherwise the long name is
  // preferred, and the short one is used only when the long one is empty.
  if (arg.kind == ArgKind::Positional) return "argument " + in_quotes(arg.value_name);
  const std::string name = !arg.long_name.empty() ? "--" + arg.long_name : "-" + arg.short_name;
  return (arg.kind == ArgKind::Flag ? "flag " : "option ") + in_quotes(name);
}

// Quotes keep a missing value apart from a text that happens to read the same: none against
// 'none'.
std::string shown(const std::optional<std::string>& value) {
  return value ? in_quotes(*value) : std::string("none");
}

std::string count_range(ValueRange range) {
  // Tested first so that the marker for no upper limit is never printed as a number. A range of 1
  // to 1 gives "1", and 0 to 3 gives "0 to 3".
  if (range.max == ValueRange::unbounded) return std::to_string(range.min) + " or more";
  if (range.min == range.max) return std::to_string(range.min);
  return std::to_string(range.min) + " to " + std::to_string(range.max);
}

bool answers_to(const ManifestCommand& command, std::string_view name) {
  if (command.name == name) return true;
  return std::any_of(command.aliases.begin(), command.aliases.end(),
                     [name](const ManifestAlias& alias) { return alias.name == name; });
}

// The position of a positional among its command's positionals, from 1.
std::size_t position(const ManifestCommand& command, const std::string& id) {
  // Only positionals are counted, so adding or moving an option between them changes no position.
  // With an option, FILE, a flag and TARGET in that order, TARGET is at 2. An id that is not found
  // gives 0.
  std::size_t n = 0;
  for (const ManifestArg& arg : command.args) {
    if (arg.kind != ArgKind::Positional) continue;
    ++n;
    if (arg.id == id) return n;
  }
  return 0;
}

template <class T>
const T* by_id(const std::vector<T>& items, const std::string& id) {
  // The result points into `items`, so it is valid only as long as that vector is left alone; null
  // means no item has the id.
  for (const T& item : items) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Collects the differences between two command trees in the order the walk meets them. Throughout,
// `b` is the manifest before and `a` the one after. `command` handles one matched pair and
// recurses through `subcommands`; paths are built from the names before, so they stay the ones
// existing users know.
class Comparison {
 public:
  std::vector<Change> changes;

  // A differing command name is not reported here: `subcommands` does that for a matched child,
  // and `compare_manifests` for the root.
  void command(const std::string& path, const ManifestCommand& b, const ManifestCommand& a) {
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
  void breaking(const std::string& path, std::string what) {
    changes.push_back({Impact::Breaking, path, std::move(what)});
  }
  void compatible(const std::string& path, std::string what) {
    changes.push_back({Impact::Compatible, path, std::move(what)});
  }

  void aliases(const std::string& path, const ManifestCommand& b, const ManifestCommand& a) {
    for (const ManifestAlias& alias : b.aliases) {
      const auto now = std::find_if(a.aliases.begin(), a.aliases.end(),
                                    [&](const ManifestAlias& x) { return x.name == alias.name; });
      if (now == a.aliases.end()) {
        // An alias that became the command's own name still works, so it is not a removal.
        if (a.name != alias.name) breaking(path, "alias " + in_quotes(alias.name) + " removed");
      } else if (now->visible != alias.visible) {
        compatible(
            path, "alias " + in_quotes(alias.name) + (now->visible ? " now shown" : " now hidden"));
      }
    }
    for (const ManifestAlias& alias : a.aliases) {
      // `answers_to` also tests the former name, so a renamed command that keeps its old name as
      // an alias is reported once, as a rename, and not again as a new alias.
      if (!answers_to(b, alias.name)) compatible(path, "new alias " + in_quotes(alias.name));
    }
  }

  void subcommands(const std::string& path, const ManifestCommand& b, const ManifestCommand& a) {
    std::vector<const ManifestCommand*> matched;
    for (const ManifestCommand& before : b.subcommands) {
      const ManifestCommand* after = nullptr;
      for (const ManifestCommand& candidate : a.subcommands) {
        if (candidate.name == before.name) after = &candidate;
      }
      // Runs after the search by name so that an exact name wins over an alias, whatever the
      // order. If "show" has the alias "list" and a command "list" also exists, the old "list" is
      // compared with the latter. A rename that leaves no alias finds nothing and is reported as a
      // removal and a new subcommand.
      for (const ManifestCommand& candidate : a.subcommands) {
        if (after == nullptr && answers_to(candidate, before.name)) after = &candidate;
      }
      const std::string sub_path = path + " " + before.name;
      if (after == nullptr) {
        breaking(path, "subcommand " + in_quotes(before.name) + " removed");
        continue;
      }
      // Holds addresses of elements of `a.subcommands`, which the last loop compares to find the
      // new ones. Two former commands may match the same one, when one's name became an alias of
      // the other.
      matched.push_back(after);
      if (after->name != before.name) {
        compatible(path, "subcommand " + in_quotes(before.name) + " renamed to " +
                             in_quotes(after->name) + ", the old name kept as an alias");
      }
      command(sub_path, before, *after);
    }
    for (const ManifestCommand& after : a.subcommands) {
      if (std::find(matched.begin(), matched.end(), &after) == matched.end()) {
        compatible(path, "new subcommand " + in_quotes(after.name));
      }
    }
  }

  void groups(const std::string& path, const ManifestCommand& b, const ManifestCommand& a) {
    for (const ManifestGroup& before : b.groups) {
      const ManifestGroup* after = by_id(a.groups, before.id);
      if (after == nullptr) {
        // Dropping a group only lifts a constraint; the removal of its arguments is reported by
        // `args`.
        compatible(path, "group " + in_quotes(before.id) + " removed");
        continue;
      }
      if (*after == before) continue;
      bool tighter = (after->required && !before.required) || (before.multiple && !after->multiple);
      for (const std::string& member : after->members) {
        // In a group that does not allow several members at once, a newly added member can no
        // longer be combined with the others, so lines that gave both now fail.
        tighter = tighter || (!after->multiple && !contains(before.members, member));
      }
      for (const std::string& member : before.members) {
        // In a required group, a line that met the requirement with just the dropped member no
        // longer does.
        tighter = tighter || (after->required && !contains(after->members, member));
      }
      if (tighter) {
        breaking(path, "group " + in_quotes(before.id) + " now constrains more");
      } else {
        compatible(path, "group " + in_quotes(before.id) + " changed");
      }
    }
    for (const ManifestGroup& after : a.groups) {
      if (by_id(b.groups, after.id) != nullptr) continue;
      // A group that is not required and has a single member constrains nothing even when it
      // forbids several, since there is no second member to clash with.
      if (after.required || (!after.multiple && after.members.size() > 1)) {
        breaking(path, "new group " + in_quotes(after.id) + " that constrains its members");
      } else {
        compatible(path, "new group " + in_quotes(after.id));
      }
    }
  }

  // Compares one kind of name, long or short, and is called once for each. An empty name means
  // there is none; past the equality test at most one of the two is empty. Removals and renames
  // are labelled by the argument as it was, a gained name by the argument as it is now.
  void names(const std::string& path, const ManifestArg& b, const ManifestArg& a,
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

  void arg(const std::string& path, const ManifestCommand& bc, const ManifestCommand& ac,
           const ManifestArg& b, const ManifestArg& a) {
    // Returns at once, because the comparisons below assume that both sides are of the same kind;
    // the position check, for one, tests only `b.kind`.
    if (b.kind != a.kind) {
      breaking(path, label(b) + " turned " + std::string(arg_kind_text(a.kind)));
      return;
    }
    names(path, b, a, b.long_name, a.long_name, "--");
    names(path, b, a, b.short_name, a.short_name, "-");
    const std::string name = label(a);
    // Positionals are told apart by their place on the line, so a new one put before TARGET shifts
    // it from 1 to 2 and changes what existing lines mean.
    if (b.kind == ArgKind::Positional && position(bc, b.id) != position(ac, a.id)) {
      breaking(path, name + " moved from position " + std::to_string(position(bc, b.id)) + " to " +
                         std::to_string(position(ac, a.id)));
    }
    // Flags are left out: `stored_type` gives a set-true or counting argument a bool or a u64
    // whatever type it declares.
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
    // Gaining or losing a default counts as breaking too, as a line that leaves the argument out
    // then reads differently.
    if (b.default_value != a.default_value) {
      breaking(path, name + ": default changed from " + shown(b.default_value) + " to " +
                         shown(a.default_value));
    }
    if (b.values != a.values) {
      const std::string change = count_range(b.values) + " to " + count_range(a.values);
      // Either end can narrow the range: 1 to 3 becoming 2 to 5 is breaking, since a single value
      // is no longer enough.
      if (a.values.min > b.values.min || a.values.max < b.values.max) {
        breaking(path, name + ": number of values narrowed from " + change);
      } else {
        compatible(path, name + ": number of values widened from " + change);
      }
    }
    // Whether the argument may repeat is settled first, so the last branch sees only actions that
    // differ while agreeing on that, and tells them apart by counting.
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
      // Covers a switch from file to folder as well as from any path, since both refuse paths that
      // were accepted.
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
    // The two differ, so at most one is unset. That is what makes each dereference in the branches
    // below valid.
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
    // Breaking in both directions, because the words that follow, hyphenated ones included, are
    // then read in another way.
    if (b.trailing != a.trailing) {
      breaking(path, name + (a.trailing ? ": now takes every remaining word"
                                        : ": no longer takes every remaining word"));
    }
    if (b.value_name != a.value_name) {
      compatible(path, name + ": value name changed from " + in_quotes(b.value_name));
    }
    // Looks only at words present on both sides; added and removed words are reported by
    // `choices`. All the help differences of an argument end up in a single change.
    bool choice_help_changed = false;
    for (const ManifestChoice& before : b.choices) {
      for (const ManifestChoice& after : a.choices) {
        choice_help_changed |= before.word == after.word && before.help != after.help;
      }
    }
    if (b.help != a.help || b.long_help != a.long_help || choice_help_changed) {
      compatible(path, name + ": help changed");
    }
  }

  void choices(const std::string& path, const std::string& name, const ManifestArg& b,
               const ManifestArg& a) {
    // When only one side is a Choice, the type change has been reported already, and listing every
    // word as added or removed would repeat it.
    if (b.type != ValueType::Choice || a.type != ValueType::Choice) return;
    const auto has = [](const ManifestArg& arg, const std::string& word) {
      return std::any_of(arg.choices.begin(), arg.choices.end(),
                         [&](const ManifestChoice& c) { return c.word == word; });
    };
    for (const ManifestChoice& choice : b.choices) {
      if (!has(a, choice.word))
        breaking(path, name + ": choice " + in_quotes(choice.word) + " removed");
    }
    for (const ManifestChoice& choice : a.choices) {
      if (!has(b, choice.word)) compatible(path, name + ": new choice " + in_quotes(choice.word));
    }
  }

  // Pairing by id lets a changed option name show up as a rename. Conversely, an argument whose id
  // changed is reported as removed and new even when its names stayed the same.
  void args(const std::string& path, const ManifestCommand& b, const ManifestCommand& a) {
    for (const ManifestArg& before : b.args) {
      const ManifestArg* after = by_id(a.args, before.id);
      if (after == nullptr) {
        breaking(path, label(before) + " removed");
      } else {
        arg(path, b, a, before, *after);
      }
    }
    for (const ManifestArg& after : a.args) {
      if (by_id(b.args, after.id) != nullptr) continue;
      // Existing lines do not give the new argument, so requiring it makes them fail.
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
  // The roots are compared whatever their names, so a renamed program still gets a full
  // comparison. The rename goes to the front of the list and stays there through the partition
  // below, being breaking itself.
  comparison.command(before.root.name, before.root, after.root);
  if (before.root.name != after.root.name) {
    comparison.changes.insert(comparison.changes.begin(),
                              {Impact::Breaking, before.root.name,
                               "the program renamed to " + in_quotes(after.root.name)});
  }
  // Puts the breaking changes first; the stable form keeps the order of the walk within each
  // impact.
  std::stable_partition(comparison.changes.begin(), comparison.changes.end(),
                        [](const Change& c) { return c.impact == Impact::Breaking; });
  // The explicit move is needed: a member of a local object is not moved implicitly on return, so
  // the vector would be copied.
  return std::move(comparison.changes);
}

// Writes one line per change in the order given, such as "breaking: quib live: '--version'
// removed"; no changes give an empty text.
std::string render_changes(std::span<const Change> changes) {
  std::string out;
  for (const Change& change : changes) {
    out += change.impact == Impact::Breaking ? "breaking: " : "compatible: ";
    out += change.path;
    out += ": ";
    out += change.what;
    out += '\n';
  }
  return out;
}

}  // namespace cmdline
