// The command tree and its builder.
#include "cli_parse/cmdline/command.hpp"

#include "words.hpp"

namespace cli_parse::cmdline {

// Out of line: a tree is destroyed a level at a time, each level's loop
// over its arguments and subcommands kept apart from the others.
Command::~Command() = default;

Command&& Command::about(std::string_view text) && noexcept {
  about_ = text;
  return std::move(*this);
}

Command&& Command::long_about(std::optional<std::string_view> text) && {
  // Clearing a text on a command without extras must not create them, so edit() is called only
  // when there is a text to store or extras to change.
  if (text || extras_.get() != nullptr) extras_.edit().long_about = text;
  return std::move(*this);
}

namespace detail {

// The first aliases stay in the fixed array. The one that no longer fits moves the whole list to
// the vector, which from then on holds all of them in the order they were added.
void CommandExtras::add_alias(Alias alias) {
  if (alias_count_ < few_aliases_.size()) {
    few_aliases_[alias_count_++] = alias;
    return;
  }
  // True only once, at the first overflow, because the count grows right after; a second copy
  // would drop the aliases added since.
  if (alias_count_ == few_aliases_.size())
    more_aliases_.assign(few_aliases_.begin(), few_aliases_.end());
  more_aliases_.push_back(alias);
  ++alias_count_;
}

}  // namespace detail

Command&& Command::version(std::string_view text) && {
  version_ = text;
  return std::move(*this);
}

Command&& Command::display_name(std::string_view name) && {
  extras_.edit().display_name = name;
  return std::move(*this);
}

Command&& Command::alias(std::string_view name) && {
  extras_.edit().add_alias(Alias{name, false});
  return std::move(*this);
}

Command&& Command::visible_alias(std::string_view name) && {
  extras_.edit().add_alias(Alias{name, true});
  return std::move(*this);
}

Command&& Command::hide(bool on) && noexcept {
  hidden_ = on;
  return std::move(*this);
}

Command&& Command::footer(std::string_view text) && {
  extras_.edit().footer = text;
  return std::move(*this);
}

Command&& Command::external_subcommands(bool on) && noexcept {
  external_subcommands_ = on;
  return std::move(*this);
}

Command&& Command::subcommand_required(bool on) && noexcept {
  subcommand_required_ = on;
  return std::move(*this);
}

Command&& Command::arg_required_else_help(bool on) && noexcept {
  arg_required_else_help_ = on;
  return std::move(*this);
}

Command&& Command::help_width(std::size_t columns) && {
  extras_.edit().help_width = columns;
  return std::move(*this);
}

Command&& Command::repeat_default(Repeat policy) && {
  // Marks the policy as this command's own, so that one set on a parent, before or after the two
  // are joined, passes it by.
  own_repeat_default_ = true;
  spread_repeat_default(policy);
  return std::move(*this);
}

void Command::spread_repeat_default(Repeat policy) {
  repeat_default_ = policy;
  for (Arg& arg : args_) arg.inherit_repeat(policy);
  for (Command& sub : subcommands_) {
    // A subcommand with a policy of its own shields everything below it too, since the walk does
    // not enter it.
    if (!sub.own_repeat_default_) sub.spread_repeat_default(policy);
  }
}

Command&& Command::group(const ArgGroup& group) && {
  return std::move(*this).group(ArgGroup(group));
}

Command&& Command::group(ArgGroup&& group) && {
  groups_.push_back(std::move(group));
  return std::move(*this);
}

Command&& Command::arg(const Arg& arg) && {
  return std::move(*this).arg(Arg(arg));
}

Command&& Command::arg(Arg&& arg) && {
  // Most commands declare a few arguments: room for them up front spares
  // copying the ones before at each growth.
  if (args_.empty()) args_.reserve(16);
  // Read before the move on the next line, after which arg's contents can no longer be relied on.
  has_relations_ = has_relations_ || arg.has_relations();
  args_.push_back(std::move(arg));
  // Covers arguments added after the policy was set; spread_repeat_default covers those added
  // before, so the order of the builder calls does not matter.
  if (repeat_default_ != Repeat::Refuse) args_.back().inherit_repeat(repeat_default_);
  return std::move(*this);
}

Command&& Command::subcommand(Command&& sub) && {
  // Trees are rebuilt per parse, a whole command list at a time: making room
  // for one up front saves 2,500 to 4,000 of the 19,000 to 26,000
  // instructions a parse costs without it.
  if (subcommands_.empty()) subcommands_.reserve(32);
  // A subcommand is built before it has a parent, so the parent's policy reaches it only now. When
  // the two already agree, the walk down its tree is spared.
  if (!sub.own_repeat_default_ && sub.repeat_default_ != repeat_default_) {
    sub.spread_repeat_default(repeat_default_);
  }
  subcommands_.push_back(std::move(sub));
  return std::move(*this);
}

// Only stores the body; apply_body runs it, through resolved or resolve_all.
Command&& Command::defer(Body fill) && noexcept {
  body_ = fill;
  return std::move(*this);
}

void Command::apply_body() {
  if (body_ == nullptr) return;
  // Cleared before the call because the body is handed this very command and returns it: a mark
  // still set would come back with it, and the body would run again.
  const Body fill = body_;
  body_ = nullptr;
  *this = fill(std::move(*this));
}

// Fills a copy one level deep: this command keeps its body, and subcommands keep theirs until they
// are resolved themselves.
Command Command::resolved() const {
  Command copy = *this;
  copy.apply_body();
  return copy;
}

Command Command::entered_from(const Command& parent) const {
  Command copy = resolved();
  for (const Arg& global : parent.args()) {
    // Positionals are left out even when marked global; find_defects reports that marking.
    if (!global.is_global() || global.is_positional()) continue;
    Arg inherited = global;
    inherited.reach_ = Arg::Reach::Inherited;
    // A requirement belongs to the command that declares the option, so the copy below does not
    // ask for it again.
    inherited.required_ = false;
    inherited.extras_.edit().heading = global_options_heading;
    // Added after the command's own arguments, so that find_arg meets an own one with the same id
    // first, and without arg(), so that the copy keeps the repeat policy it came with.
    copy.args_.push_back(inherited);
  }
  return copy;
}

bool Command::has_globals() const noexcept {
  // Not kept as a mark, so that building a tree, which a program may do per
  // parse, costs nothing more.
  for (const Arg& arg : args_) {
    if (arg.is_global()) return true;
  }
  return false;
}

Command&& Command::resolve_all() && {
  // The body comes first, as it may add the very subcommands the loop goes through.
  apply_body();
  for (Command& sub : subcommands_) std::move(sub).resolve_all();
  return std::move(*this);
}

GroupInfo Command::group(std::size_t index) const noexcept {
  // Not checked against the bounds: index must be below group_count().
  const ArgGroup& group = groups_[index];
  return GroupInfo{group.id(), group.is_required(), group.is_multiple(), group.members()};
}

// The first declared wins when an id is given twice. The pointer leads into args_, so adding an
// argument may leave it dangling.
const Arg* Command::find_arg(std::string_view id) const noexcept {
  for (const Arg& arg : args_) {
    if (arg.id() == id) return &arg;
  }
  return nullptr;
}

const Arg* Command::find_long(std::string_view long_name) const noexcept {
  for (const Arg& arg : args_) {
    // Positionals and options with only a short name have an empty long name, which must not match
    // an empty query.
    if (!arg.long_name().empty() && arg.long_name() == long_name) return &arg;
  }
  // An option's own names first: an alias never hides another's name.
  for (const Arg& arg : args_) {
    if (!arg.aliases().empty() && arg.has_long_alias(long_name)) return &arg;
  }
  return nullptr;
}

const Arg* Command::find_negated(std::string_view long_name) const noexcept {
  if (!long_name.starts_with(negation_prefix)) return nullptr;
  // find_long tries aliases as well, so the prefix before an alias of a negatable flag finds that
  // flag too.
  const Arg* arg = find_long(long_name.substr(negation_prefix.size()));
  return arg != nullptr && arg->is_negatable() ? arg : nullptr;
}

const Arg* Command::find_short(char short_name) const noexcept {
  for (const Arg& arg : args_) {
    // Zero means no short name, so a query of 0 must not match an argument without one.
    if (arg.short_name() != 0 && arg.short_name() == short_name) return &arg;
  }
  for (const Arg& arg : args_) {
    if (!arg.aliases().empty() && arg.has_short_alias(short_name)) return &arg;
  }
  return nullptr;
}

bool Command::answers_to(std::string_view name_or_alias) const noexcept {
  if (name_ == name_or_alias) return true;
  for (const Alias& alias : aliases()) {
    if (alias.name == name_or_alias) return true;
  }
  return false;
}

const Command* Command::find_subcommand(std::string_view name_or_alias) const noexcept {
  for (const Command& sub : subcommands_) {
    // The name in place: most subcommands have no alias to look at.
    if (sub.name_.size() == name_or_alias.size() && sub.name_ == name_or_alias) return &sub;
    // Name and aliases are tried one subcommand at a time, so the first declared that answers
    // wins, even by an alias; find_long instead tries every name before any alias. Without extras
    // there are no aliases to try.
    if (sub.extras_.get() != nullptr && sub.answers_to(name_or_alias)) return &sub;
  }
  return nullptr;
}

namespace detail {

// Finds the list that takes the words after "--": the next positional after `list`, if it too
// takes several values. For "[A]... [B]..." that is B; for "[A]... <X> [B]..." it is nothing,
// since X comes first. Options in between are passed over. `list` must be an element of
// command.args(), because the search steps on from its address.
const Arg* list_after_dashes(const Command& command, const Arg& list) noexcept {
  if (!list.is_positional() || !list.is_multiple() || list.is_trailing()) return nullptr;
  const Arg* end = command.args().data() + command.args().size();
  for (const Arg* next = &list + 1; next != end; ++next) {
    if (next->is_positional()) return next->is_multiple() ? next : nullptr;
  }
  return nullptr;
}

}  // namespace detail

}  // namespace cli_parse::cmdline
