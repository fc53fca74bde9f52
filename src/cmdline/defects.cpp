// The tree's own check: the defects of a command tree, found without a command line.
#include "cli_parse/cmdline/defects.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "arg_name.hpp"
#include "cli_parse/cmdline/builtin.hpp"
#include "cli_parse/text/escape.hpp"
#include "value.hpp"
#include "words.hpp"

namespace cli_parse::cmdline {

namespace {

// Shown as a terminal may show it: a name being reported may hold a control.
std::string quote(std::string_view text) {
  return "'" + text::visible(text, text::Breaks::Escape) + "'";
}

std::string named(const Arg& arg) {
  return quote(detail::arg_name(arg, detail::NameForm::Error));
}

// A long name a word can spell: "--name" reads up to the first '='.
bool typeable_long(std::string_view name) {
  return name.find_first_of("= \t\n") == std::string_view::npos && !name.starts_with('-');
}

// A short name a cluster can spell: printable ASCII but '-', '=' and space.
bool typeable_short(char c) {
  // Bytes above ASCII fail whether char is signed or not: they are negative and below ' ', or
  // above 0x7f.
  return c > ' ' && c < 0x7f && c != '-' && c != '=';
}

// Walks a resolved tree from the root down and collects every defect instead of stopping at the
// first. A command's own arguments, groups and subcommand names are checked before the commands
// below it, so defects come out in that order.
class Check {
 public:
  std::vector<Defect> defects;

  void root(const Command& command, const std::string& path) {
    // The root's name is checked here because it has no parent; the names of all other commands
    // are checked by subcommands() of the command above them.
    path_ = &path;
    plain_name("the command name", command.name());
    this->command(command, path);
  }

  void command(const Command& command, const std::string& path) {
    path_ = &path;
    args(command);
    groups(command);
    subcommands(command);
    // Each round points path_ at a sub_path that ends with the round, so this command's own checks
    // must all be done before the loop.
    for (const Command& sub : command.subcommands()) {
      const std::string sub_path = path + " " + std::string(sub.name());
      // With the globals it inherits, so that its own arguments clash with them.
      this->command(sub.entered_from(command), sub_path);
    }
  }

 private:
  // Copies the path, so a defect outlives the string path_ points to.
  void add(std::string what) { defects.push_back({*path_, std::move(what)}); }

  // A name is printed in help, errors and documents, and matched as typed: a
  // line break or a control in it would break each of those.
  void plain_name(std::string_view what, std::string_view name) {
    if (text::holds_control(name)) {
      add(std::string(what) + " " + quote(name) + " holds a line break or control character");
    }
  }

  void once(std::vector<std::string> names, std::string_view what) {
    // Sorting brings equal names together, which adjacent_find needs; the list is taken by value
    // so that the caller's order is left alone.
    std::sort(names.begin(), names.end());
    for (auto it = names.begin(); (it = std::adjacent_find(it, names.end())) != names.end();) {
      add("two " + std::string(what) + " " + quote(*it));
      // Skips the rest of the equal names, so each is reported once however often it occurs: a, a,
      // a, b, b gives one defect for a and one for b.
      it = std::upper_bound(it, names.end(), *it);
    }
  }

  void args(const Command& command) {
    std::vector<std::string> ids;
    std::vector<std::string> longs;
    std::vector<std::string> shorts;
    for (const Arg& arg : command.args()) {
      ids.emplace_back(arg.id());
      // Names are collected with their dashes, as aliases carry theirs, so that a name and an
      // alias spelled alike compare equal.
      if (!arg.long_name().empty()) longs.push_back("--" + std::string(arg.long_name()));
      // The negated spelling is taken as well: an option named "--no-color" clashes with a
      // negatable "--color".
      if (arg.is_negatable()) longs.push_back(negation_name(arg.long_name()));
      if (arg.short_name() != 0) shorts.push_back(std::string{'-', arg.short_name()});
      for (const ArgAlias& alias : arg.aliases()) {
        (alias.is_short() ? shorts : longs).emplace_back(alias.name);
      }
      // An inherited global was already checked at the command that declares it; here it only
      // takes part in clashes and relations.
      if (!arg.is_inherited()) arg_itself(arg);
    }
    once(std::move(ids), "arguments have the id");
    once(std::move(longs), "arguments are named");
    once(std::move(shorts), "arguments are named");
    // Runs over inherited globals too, so an argument that a global requires is looked up in each
    // command below as well.
    for (const Arg& arg : command.args()) relations(command, arg);
    built_in_left(command, builtin::help_arg());
    if (command.has_version()) built_in_left(command, builtin::version_arg());
    positionals(command);
  }

  void relations(const Command& command, const Arg& arg) {
    for (const auto& [what, ids] : {std::pair{"requires", arg.required_args()},
                                    std::pair{"cannot be used with", arg.conflicting_args()}}) {
      for (std::string_view id : ids) {
        if (command.find_arg(id) == nullptr) {
          add(named(arg) + ": " + what + " " + quote(id) +
              ", which is no argument of this command");
        } else if (id == arg.id()) {
          add(named(arg) + ": " + what + " itself");
        }
      }
    }
  }

  // builtin::options drops a built-in only when both its spellings are taken, so losing one of
  // them is no defect. The lookups see aliases too, so an alias can take a spelling as well as a
  // name can.
  void built_in_left(const Command& command, const Arg& built_in) {
    const Arg* by_long = command.find_long(built_in.long_name());
    const Arg* by_short = command.find_short(built_in.short_name());
    if (by_long == nullptr || by_short == nullptr) return;
    // One argument may hold both spellings, which then needs one name and the singular verb.
    const std::string who = by_long == by_short
                                ? named(*by_long) + " takes"
                                : named(*by_long) + " and " + named(*by_short) + " take";
    add(who + " both names of the built-in '--" + std::string(built_in.long_name()) +
        "', which then has none");
  }

  void arg_itself(const Arg& arg) {
    const std::string name = named(arg);
    plain_name(name + ": the id", arg.id());
    plain_name(name + ": the long name", arg.long_name());
    // A value name equal to the id would report the same text twice.
    if (arg.takes_value() && arg.value_name() != arg.id()) {
      plain_name(name + ": the value name", arg.value_name());
    }
    if (!arg.long_name().empty() && !typeable_long(arg.long_name())) {
      add(name + ": the long name cannot be typed as one word");
    }
    if (arg.short_name() != 0 && !typeable_short(arg.short_name())) {
      add(name + ": the short name cannot be typed");
    }
    for (const ArgAlias& alias : arg.aliases()) {
      if (arg.is_positional()) {
        add(name + ": a positional has no names, so no aliases");
        // One defect says it for all the aliases of a positional.
        break;
      }
      // The character after the dash is what must be typeable in a short alias; an alias of
      // neither form is refused outright.
      const bool typeable = alias.is_long()    ? typeable_long(alias.bare())
                            : alias.is_short() ? typeable_short(alias.name[1])
                                               : false;
      if (!typeable) add(name + ": the alias " + quote(alias.name) + " is not --name or -c");
    }
    const ValueRange values = arg.values();
    // Catches ranges such as 0 to 0 and 3 to 2; a flag has no values and is left out.
    if (arg.takes_value() && (values.max == 0 || values.min > values.max)) {
      add(name + ": takes " + std::to_string(values.min) + " to " + std::to_string(values.max) +
          " values, which no occurrence can give");
    }
    if (arg.is_positional() && arg.is_global()) {
      add(name + ": only an option or a flag can be global");
    }
    if (arg.is_positional() && !arg.takes_value()) {
      add(name + ": a flag without a name can never be given");
    }
    if (arg.is_trailing() && !(arg.is_positional() && arg.is_multiple())) {
      add(name + ": only a positional that takes several values can take every remaining word");
    }
    if (!arg.takes_value() && arg.has_default()) {
      // A negatable flag can be turned on and off, so a default makes sense for it, but only one
      // spelled exactly "true" or "false".
      if (!arg.is_negatable()) {
        add(name + ": a flag has no default to use");
      } else if (arg.default_value() != "true" && arg.default_value() != "false") {
        add(name + ": the default " + quote(arg.default_value()) +
            " is refused: a flag is true or false");
      }
    }
    value_facts(arg, name);
    if (arg.is_bound()) bound_facts(arg, name);
    // Flags were dealt with above; reading a flag's default as a value would report it a second
    // time.
    if (arg.has_default() && arg.takes_value()) {
      given_value(arg, name, "the default", arg.default_value());
    }
    if (arg.has_bare_value()) {
      // A bare value stands in for one that was left out, so the option must accept an occurrence
      // with no value at all.
      if (!arg.takes_value() || arg.is_positional() || arg.values().min != 0) {
        add(name + ": only an option whose value is optional takes a bare value");
      } else {
        given_value(arg, name, "the bare value", arg.bare_value());
      }
    }
    if (!arg.env().empty()) {
      if (!arg.takes_value()) add(name + ": a flag does not read the environment");
      // The length is given because the view must hold the zero byte as well as '='; made from the
      // literal alone it would end before that byte. An environment name can contain neither.
      if (arg.env().find_first_of(std::string_view("=\0", 2)) != std::string_view::npos) {
        add(name + ": the environment setting " + quote(arg.env()) + " cannot be set");
      }
    }
    // What was asked for and what the argument grants are separate questions, so a request that
    // has no effect can be told apart from none.
    if (arg.hyphen_values_asked() && !arg.allows_hyphen_values()) {
      add(name + ": only an option whose value is not optional takes values that begin with '-'");
    }
    if (const char delimiter = arg.value_delimiter(); delimiter != 0) {
      if (!arg.takes_value()) {
        add(name + ": a flag has no values to separate");
      } else if (!arg.is_multiple()) {
        add(name + ": a delimiter gives several values to an argument that holds one");
      }
      // '!' to '~' is the visible part of ASCII, so ',' and ':' pass, while a space, a tab or a
      // byte above ASCII does not.
      if (delimiter < '!' || delimiter > '~' || delimiter == '-' || delimiter == '=') {
        add(name + ": the delimiter must be a visible ASCII character other than '-' and '='");
      }
    }
    if (arg.negation_asked() && !arg.is_negatable()) {
      add(name + ": only a set-true flag with a long name can be negated");
    }
    if (!arg.help_heading().empty() && arg.is_positional()) {
      add(name + ": help shows no heading for a positional");
    }
  }

  // Reports settings that the argument's type of value never uses, and those of an argument that
  // takes no value at all.
  void value_facts(const Arg& arg, const std::string& name) {
    const ValueType type = arg.value_type();
    const std::string of_type = " on a value of type " + std::string(detail::type_name(type));
    const bool value = arg.takes_value();
    if (type == ValueType::Choice) {
      std::vector<std::string> words;
      for (const Choice& choice : arg.choices()) words.emplace_back(choice.word);
      if (words.empty()) add(name + ": no choices to take");
      // The text is completed by once(): for the words a, b, a it reads "two choices of '--mode
      // <MODE>' are 'a'".
      once(std::move(words), "choices of " + name + " are");
    } else if (!arg.choices().empty()) {
      add(name + ": choices" + of_type + " are never used");
    }
    const NumberRange range = arg.range();
    if (range.is_bounded()) {
      // The ends are examined only when the type is a number; otherwise the range as a whole is
      // what is wrong, and one defect is enough.
      if (!detail::is_number(type) || !value) {
        add(name + ": a range" + of_type + " is never used");
      } else {
        range_itself(range, type, name);
      }
    }
    if (arg.path_kind() != PathKind::Any && (type != ValueType::Path || !value)) {
      add(name + ": a check that the path exists" + of_type + " is never used");
    }
    if (arg.converter() && (type != ValueType::Text || !value)) {
      add(name + ": a conversion of the program's own" + of_type + " is never used");
    }
    const ValueCheck::Kind kind = arg.check().kind();
    // The check must be of the kind that belongs to the value type; having no check fits every
    // type.
    if (kind != ValueCheck::Kind::None && (kind != detail::check_kind_for(type) || !value)) {
      add(name + ": the program's own check takes another kind of value than " +
          std::string(detail::type_name(type)));
    }
  }

  // A value the tree itself gives the argument, `what`, refused as a word
  // on the command line would be.
  void given_value(const Arg& arg, const std::string& name, std::string_view what,
                   std::string_view word) {
    std::uint64_t number = 0;
    // Uses the reader of values itself, so a default is held to the argument's type and limits;
    // the number it yields is not needed here.
    if (std::optional<detail::Refusal> refusal = detail::read_value(arg, word, number, false)) {
      std::string why = refusal->invalid_utf8 ? "not UTF-8" : refusal->reason;
      // A refusal that lists the valid choices gets a short reason in place of the one it carries.
      if (!refusal->valid.empty()) why = "not one of the choices";
      add(name + ": " + std::string(what) + " " + quote(word) + " is refused: " + why);
    }
  }

  // What the variable of a bound argument can hold against what the
  // argument gives it.
  void bound_facts(const Arg& arg, const std::string& name) {
    const BoundVariable bound = arg.bound();
    const bool text = bound.element == BoundVariable::Element::Text;
    // A text variable can hold a choice as its word, so that one mismatch of types is accepted.
    if (arg.value_type() != bound.type && !(text && arg.value_type() == ValueType::Choice)) {
      add(name + ": declares values of type " + std::string(detail::type_name(arg.value_type())) +
          ", but its variable takes " + std::string(detail::type_name(bound.type)));
    }
    // At most one of these is reported per argument. A count needs a single whole number, so a
    // list of whole numbers is refused as well.
    if (arg.action() == Action::SetTrue && bound.element != BoundVariable::Element::Bool) {
      add(name + ": a flag bound to a variable that is not a bool");
    } else if (arg.action() == Action::Count &&
               (bound.element != BoundVariable::Element::Integer || bound.list)) {
      add(name + ": a count bound to a variable that is not a whole number");
    } else if (arg.is_multiple() && !bound.list) {
      add(name + ": takes several values, but its variable holds one");
    }
  }

  void range_itself(const NumberRange& range, ValueType type, const std::string& name) {
    // Only F64 ranges may end on a fraction, such as 0.5.
    const bool whole = type != ValueType::F64;
    for (const auto& [set, bound] :
         {std::pair{range.has_min, range.min}, {range.has_max, range.max}}) {
      if (!set) continue;
      if (!std::isfinite(bound)) {
        // An end that is not finite skips the next test, so it is reported once here.
        add(name + ": a range end that is not a finite number");
      } else if (whole && (bound != std::trunc(bound) || std::fabs(bound) > 9007199254740992.0)) {
        add(name + ": the range end " + detail::number_text(bound) +
            " is not a whole number of at most 2^53");
      }
    }
    // From 1 to 1 holds the number 1 while both ends are closed, and nothing once either is open.
    // With only one end set there is nothing to compare.
    if (range.has_min && range.has_max &&
        (range.min > range.max || (range.min == range.max && (range.min_open || range.max_open)))) {
      add(name + ": the range " + detail::range_text(range) + " holds no number");
    }
  }

  void positionals(const Command& command) {
    // The last list and the last optional positional seen so far, in declaration order. "<SRC>...
    // <DST>" passes: when DST comes, a list is known, but DST is single and required, and no
    // optional one came before it.
    const Arg* list = nullptr;
    const Arg* optional = nullptr;
    for (const Arg& arg : command.args()) {
      // A positional that takes no value was reported by arg_itself and takes no words from the
      // others.
      if (!arg.is_positional() || !arg.takes_value()) continue;
      // Required single positionals after a list take its last words; what
      // else follows a list it would take.
      // A list right after a list takes the words after "--" (list_after_dashes).
      if (list != nullptr && (arg.is_multiple() || !arg.is_required()) &&
          !(!arg.is_required() && detail::list_after_dashes(command, *list) == &arg)) {
        add(named(*list) + " takes every later word of its own, so " + named(arg) +
            " can never be given");
      }
      // Reports "[MODE] <ID>", where the optional word stands before the one that must be given.
      if (arg.is_required() && optional != nullptr) {
        add("the required " + named(arg) + " follows the optional " + named(*optional));
      }
      if (!arg.is_required()) optional = &arg;
      if (arg.is_multiple()) list = &arg;
    }
  }

  void groups(const Command& command) {
    for (std::size_t g = 0; g < command.group_count(); ++g) {
      const GroupInfo group = command.group(g);
      for (std::string_view member : group.members) {
        // Inherited globals are among the command's arguments here, so a group may name one.
        if (command.find_arg(member) == nullptr) {
          add("group " + quote(group.id) + " names " + quote(member) +
              ", which is no argument of this command");
        }
      }
    }
  }

  void subcommands(const Command& command) {
    std::vector<std::string> names;
    for (const Command& sub : command.subcommands()) {
      names.emplace_back(sub.name());
      for (const Alias& alias : sub.aliases()) names.emplace_back(alias.name);
    }
    // The tests exclude one another, so a name gets at most one of these defects: a name that
    // cannot be given is not also reported for a control character.
    for (const std::string& name : names) {
      if (name.empty() || detail::looks_like_option(name) || name == detail::end_of_options) {
        add("the subcommand name " + quote(name) + " cannot be given");
      } else if (text::holds_control(name)) {
        plain_name("the subcommand name", name);
      } else if (name == builtin::help_command) {
        add("the subcommand name " + quote(name) + " is taken by the built-in help subcommand");
      }
    }
    // Takes the list away, so it must come after the loop that reads it. Names and aliases of all
    // the subcommands share one list, so an alias clashes with another's name.
    once(std::move(names), "subcommands answer to");
    if (command.is_subcommand_required() && !command.has_subcommands()) {
      add("a subcommand is required, but there is none");
    }
  }

  // Not owned: the path of the command being checked, set on entry to root() and command(), and
  // valid only while the caller's string lives.
  const std::string* path_ = nullptr;
};

}  // namespace

std::vector<Defect> find_defects(const Command& tree) {
  // Works on a copy with every deferred body run, so defects inside them are found and the
  // caller's tree stays deferred.
  const Command command = Command(tree).resolve_all();
  // Must outlive the check, which keeps a pointer to it. The root goes by its display name; those
  // below add their plain names, parted by spaces.
  const std::string path(command.display_name());
  Check check;
  check.root(command, path);
  return std::move(check.defects);
}

std::string render_defects(std::span<const Defect> defects) {
  std::string out;
  for (const Defect& defect : defects) {
    // The path is escaped only here, while the names within the text went through quote() when it
    // was built. No defects give an empty string.
    out += text::visible(defect.path, text::Breaks::Escape) + ": " + defect.what + "\n";
  }
  return out;
}

}  // namespace cli_parse::cmdline
