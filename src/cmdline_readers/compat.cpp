// The compatibility check: walks two manifests side by side, matching
// commands by name (or a former name kept as an alias), arguments and groups
// by id; what a change of each fact of a matched pair means is its rule in
// the tables of facts (manifest_facts.hpp).

#include "cli_parse/cmdline_readers/compat.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "cli_parse/text/escape.hpp"
#include "manifest_facts.hpp"
#include "name_index.hpp"

namespace cli_parse::cmdline {

namespace {

using detail::in_quotes;
using detail::label;
using detail::NameIndex;

const auto command_name = [](const ManifestCommand& c) -> std::string_view { return c.name; };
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

// The rows of a table of facts by their `report`: the order of the changes
// of one item.
template <class F>
std::vector<const F*> in_report_order(std::span<const F> facts) {
  std::vector<const F*> out;
  for (const F& fact : facts) {
    if (fact.compare != nullptr) out.push_back(&fact);
  }
  std::sort(out.begin(), out.end(), [](const F* x, const F* y) { return x->report < y->report; });
  return out;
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
    static const std::vector<const detail::CommandFact*> facts =
        in_report_order(detail::command_facts());
    compare_facts(path, facts, nullptr, nullptr, b, a);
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

  // Each fact's rule on `b` and `a`, the changes with `path`; `arg_b` and
  // `arg_a` the arguments compared, if they are.
  template <class F, class M>
  void compare_facts(const CommandPath& path, const std::vector<const F*>& facts,
                     const ManifestArg* arg_b, const ManifestArg* arg_a, const M& b, const M& a) {
    const std::size_t first = changes.size();
    detail::FactChanges found(changes, arg_b, arg_a);
    for (const F* fact : facts) {
      fact->compare(found, b, a);
      if (found.stopped()) break;
    }
    for (std::size_t i = first; i < changes.size(); ++i) changes[i].path = path.text();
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

  // `at_b` and `at_a`: the positions of the positionals of the two commands.
  void arg(const CommandPath& path, const NameIndex& at_b, const NameIndex& at_a,
           const ManifestArg& b, const ManifestArg& a) {
    static const std::vector<const detail::ArgFact*> facts = in_report_order(detail::arg_facts());
    if (b.kind == ArgKind::Positional && a.kind == ArgKind::Positional &&
        at_b.first(b.id) != at_a.first(a.id)) {
      breaking(path, label(a) + " moved from position " + std::to_string(at_b.first(b.id)) +
                         " to " + std::to_string(at_a.first(a.id)));
    }
    compare_facts(path, facts, &b, &a, b, a);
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
