#pragma once
// A command of the tree: its texts, settings, argument groups, arguments and
// subcommands in declaration order. Built with a fluent chain that reads like
// a grammar table:
//
//   Command("setup")
//       .group(ArgGroup("Setup").multiple(true).args({"id", "mode"}))
//       .arg(Arg("id").value_name("ID").required())
//       .about("Register a perch")
//       .long_about(std::nullopt)
//
// Texts are views that must outlive the command and everything parsed with
// it. The built-in help and version options and the `help` subcommand are not
// stored: cmdline/builtin.hpp says what they are and where a command has them.
//
// A subcommand's contents can be deferred: `defer(fill)` keeps only the
// function that adds them, and the parser applies it when the command line
// enters that subcommand (help and usage do the same when they show it). A
// large tree built per parse then costs its top level plus one branch.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli_parse/cmdline/arg.hpp"

namespace cli_parse::cmdline {

// A named set of arguments. The parser enforces `required` (at least one
// member present) and, without `multiple`, that at most one member is
// present; a group with `multiple` and without `required` only names them.
// So `required()` alone asks for exactly one member, `required().multiple()`
// for at least one.
class ArgGroup {
 public:
  explicit ArgGroup(std::string_view id) noexcept : id_(id) {}
  ArgGroup&& required(bool on = true) && noexcept {
    required_ = on;
    return std::move(*this);
  }
  ArgGroup&& multiple(bool on = true) && noexcept {
    multiple_ = on;
    return std::move(*this);
  }
  // Room for `count` members, for a group built one member at a time.
  ArgGroup&& reserve(std::size_t count) && {
    members_.reserve(count);
    return std::move(*this);
  }
  ArgGroup&& args(std::initializer_list<std::string_view> ids) && {
    members_.insert(members_.end(), ids.begin(), ids.end());
    return std::move(*this);
  }
  ArgGroup&& arg(std::string_view id) && {
    members_.push_back(id);
    return std::move(*this);
  }

  std::string_view id() const noexcept { return id_; }
  bool is_required() const noexcept { return required_; }
  bool is_multiple() const noexcept { return multiple_; }
  std::span<const std::string_view> members() const noexcept { return members_; }

 private:
  std::string_view id_;
  std::vector<std::string_view> members_;
  bool required_ = false;
  bool multiple_ = false;
};

// A declared group as the command stores it.
struct GroupInfo {
  std::string_view id;
  bool required = false;
  bool multiple = false;
  std::span<const std::string_view> members;
};

// The help heading of the global options a subcommand inherits.
inline constexpr std::string_view global_options_heading = "Global options";

// Another name a subcommand answers to; hidden ones are left out of help.
struct Alias {
  std::string_view name;
  bool visible = false;
};

namespace detail {

// What few commands set, kept apart so that moving a command while a tree is
// built, a whole command list per parse, stays cheap.
struct CommandExtras {
  std::optional<std::string_view> long_about;
  std::string_view display_name;
  std::string_view footer;
  std::size_t help_width = 0;

  std::span<const Alias> aliases() const noexcept {
    return alias_count_ <= few_aliases_.size()
               ? std::span<const Alias>(few_aliases_.data(), alias_count_)
               : std::span<const Alias>(more_aliases_);
  }
  void add_alias(Alias alias);

 private:
  // A command has an alias or two, if any: kept in place, they cost the tree
  // no allocation of their own (trees are built per parse). A third moves
  // them all to `more_aliases_`.
  std::array<Alias, 2> few_aliases_{};
  std::vector<Alias> more_aliases_;
  std::size_t alias_count_ = 0;
};

}  // namespace detail

class Command {
 public:
  explicit Command(std::string_view name) noexcept : name_(name) {}
  Command(const Command&) = default;
  Command(Command&&) noexcept = default;
  Command& operator=(const Command&) = default;
  Command& operator=(Command&&) noexcept = default;
  ~Command();

  // Builder. Each step changes this command and hands it on, so a chain
  // starts at a temporary or at `std::move(command)`, which then holds the
  // result: a loop adds with `std::move(command).arg(a);`. Assigning a chain
  // back to the command it started from (`c = std::move(c).arg(a)`) would
  // move the command into itself and empty it.
  Command&& about(std::string_view text) && noexcept;
  // Sets or (with std::nullopt) explicitly clears the text --help shows in
  // place of the about text.
  Command&& long_about(std::optional<std::string_view> text) &&;
  Command&& version(std::string_view text) &&;
  // The program name that usage and version texts show; when unset the parser
  // takes the last path component of the first word of the vector.
  Command&& display_name(std::string_view name) &&;
  Command&& alias(std::string_view name) &&;          // hidden alias
  Command&& visible_alias(std::string_view name) &&;  // listed in help
  Command&& hide(bool on = true) && noexcept;
  // A text shown after the options in help (short and long), and as the
  // command's last paragraph in the man page and the reference.
  Command&& footer(std::string_view text) &&;
  // Matching fails with MissingSubcommand when no subcommand is given.
  Command&& subcommand_required(bool on = true) && noexcept;
  // A command line that gives neither a subcommand nor any argument of this
  // command is answered with its help (DisplayHelpOnMissingArgumentOrSubcommand).
  Command&& arg_required_else_help(bool on = true) && noexcept;
  // Pass-through: a word where a subcommand may stand that names none of
  // this command's subcommands (and that no positional takes) is kept, with
  // every word after it, unread, for the program to run as a command of its
  // own (Matches::external). Help lists nothing for it.
  Command&& external_subcommands(bool on = true) && noexcept;
  // The parser renders the help texts it answers with at this width (0: no
  // wrapping; see help.hpp). Read on the command given to the parser.
  Command&& help_width(std::size_t columns) &&;
  // What a further occurrence of an option of this command, and of the
  // subcommands that set no default of their own, does when the option sets
  // no policy (Arg::repeat). Unset, a command takes its parent's; the root's
  // is Refuse.
  Command&& repeat_default(Repeat policy) &&;
  Command&& group(const ArgGroup& group) &&;
  Command&& group(ArgGroup&& group) &&;
  Command&& arg(const Arg& arg) &&;
  Command&& arg(Arg&& arg) &&;
  Command&& subcommand(Command&& sub) &&;
  // Defers this command's arguments, groups and subcommands to `fill`, which
  // receives the command as declared so far and returns it completed. Until
  // it is applied (resolved(), resolve_all()), args() and subcommands() are
  // empty. `fill` must be a plain function: trees carry no state.
  using Body = Command (*)(Command);
  Command&& defer(Body fill) && noexcept;

  // This command with its deferred contents applied; its own subcommands may
  // still be deferred. A plain copy when nothing is deferred.
  Command resolved() const;
  // Applies every deferred body in the tree, so the whole of it can be read.
  Command&& resolve_all() &&;
  // This command, its deferred contents applied, with the global options of
  // `parent` (its own and those it inherited) added after its own arguments
  // as inherited copies: optional, under the heading "Global options". What
  // the parser, help and completion read at a subcommand of `parent`.
  Command entered_from(const Command& parent) const;
  // Whether any argument of this command is global (own or inherited).
  bool has_globals() const noexcept;

  // Accessors.
  std::string_view name() const noexcept { return name_; }
  std::string_view about() const noexcept { return about_; }
  std::optional<std::string_view> long_about() const noexcept {
    return extras_.get() != nullptr ? extras_.get()->long_about : std::nullopt;
  }
  std::string_view version() const noexcept { return version_; }
  bool has_version() const noexcept { return !version().empty(); }
  // The name usage texts show for this command on its own: the display name
  // when set, else the command's name.
  std::string_view display_name() const noexcept {
    const std::string_view own =
        extras_.get() != nullptr ? extras_.get()->display_name : std::string_view();
    return own.empty() ? name_ : own;
  }
  bool is_hidden() const noexcept { return hidden_; }
  std::string_view footer() const noexcept {
    return extras_.get() != nullptr ? extras_.get()->footer : std::string_view();
  }
  bool is_deferred() const noexcept { return body_ != nullptr; }
  bool is_subcommand_required() const noexcept { return subcommand_required_; }
  bool is_arg_required_else_help() const noexcept { return arg_required_else_help_; }
  bool has_external_subcommands() const noexcept { return external_subcommands_; }
  // Whether an argument declares a relation (Arg::requires_arg, conflicts_with).
  bool has_relations() const noexcept { return has_relations_; }
  std::size_t help_width() const noexcept {
    return extras_.get() != nullptr ? extras_.get()->help_width : 0;
  }
  // The default in force here: this command's own, or the one it inherited.
  Repeat repeat_default() const noexcept { return repeat_default_; }
  std::span<const Alias> aliases() const noexcept {
    return extras_.get() != nullptr ? extras_.get()->aliases() : std::span<const Alias>();
  }
  std::size_t group_count() const noexcept { return groups_.size(); }
  // Precondition: index < group_count().
  GroupInfo group(std::size_t index) const noexcept;
  std::span<const Arg> args() const noexcept { return args_; }
  std::span<const Command> subcommands() const noexcept { return subcommands_; }
  bool has_subcommands() const noexcept { return !subcommands_.empty(); }

  // Lookups by exact, case-sensitive name; an option's aliases count after
  // every option's own names.
  const Arg* find_arg(std::string_view id) const noexcept;
  const Arg* find_long(std::string_view long_name) const noexcept;
  const Arg* find_short(char short_name) const noexcept;
  // The negatable flag whose negation is `long_name` ("no-overwrite" for
  // --overwrite); nullptr when there is none.
  const Arg* find_negated(std::string_view long_name) const noexcept;
  // A subcommand by its name or one of its aliases.
  const Command* find_subcommand(std::string_view name_or_alias) const noexcept;
  bool answers_to(std::string_view name_or_alias) const noexcept;

 private:
  // Runs the deferred body, if any, on this command.
  void apply_body();
  // Makes `policy` the default of this command's arguments and of the
  // subcommands that have none of their own.
  void spread_repeat_default(Repeat policy);

  std::string_view name_;
  std::string_view about_;
  // In place, not among the extras: the root of most trees sets it, and a
  // block of its own would cost an allocation per parse.
  std::string_view version_;
  detail::Extras<detail::CommandExtras> extras_;
  std::vector<ArgGroup> groups_;
  std::vector<Arg> args_;
  std::vector<Command> subcommands_;
  Body body_ = nullptr;
  Repeat repeat_default_ = Repeat::Refuse;
  bool own_repeat_default_ = false;
  bool hidden_ = false;
  bool subcommand_required_ = false;
  bool arg_required_else_help_ = false;
  bool external_subcommands_ = false;
  bool has_relations_ = false;
};

}  // namespace cli_parse::cmdline
