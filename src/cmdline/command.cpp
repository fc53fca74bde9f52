#include "cmdline/command.hpp"

namespace cmdline {

Command::Command(const Command& other)
    : name_(other.name_),
      about_(other.about_),
      long_about_(other.long_about_),
      version_(other.version_),
      aliases_(other.aliases_),
      body_(other.body_),
      contents_(other.contents_ ? std::make_unique<Contents>(*other.contents_) : nullptr),
      hidden_(other.hidden_),
      subcommand_required_(other.subcommand_required_),
      arg_required_else_help_(other.arg_required_else_help_) {}

Command& Command::operator=(const Command& other) {
  if (this != &other) *this = Command(other);
  return *this;
}

Command::Contents& Command::contents() {
  if (contents_ == nullptr) contents_ = std::make_unique<Contents>();
  return *contents_;
}

Command&& Command::about(std::string_view text) && noexcept {
  about_ = text;
  return std::move(*this);
}

Command&& Command::long_about(std::optional<std::string_view> text) && noexcept {
  long_about_ = text;
  return std::move(*this);
}

Command&& Command::version(std::string_view text) && noexcept {
  version_ = text;
  return std::move(*this);
}

Command&& Command::display_name(std::string_view name) && {
  set_display_name(name);
  return std::move(*this);
}

Command&& Command::alias(std::string_view name) && {
  aliases_.push_back(Alias{name, false});
  return std::move(*this);
}

Command&& Command::visible_alias(std::string_view name) && {
  aliases_.push_back(Alias{name, true});
  return std::move(*this);
}

Command&& Command::hide(bool on) && noexcept {
  hidden_ = on;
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

Command&& Command::group(const ArgGroup& group) && {
  add_group(group);
  return std::move(*this);
}

Command&& Command::arg(const Arg& arg) && {
  add_arg(arg);
  return std::move(*this);
}

Command&& Command::subcommand(Command&& sub) && {
  add_subcommand(std::move(sub));
  return std::move(*this);
}

Command&& Command::defer(Body fill) && noexcept {
  body_ = fill;
  return std::move(*this);
}

void Command::apply_body() {
  if (body_ == nullptr) return;
  const Body fill = body_;
  body_ = nullptr;
  *this = fill(std::move(*this));
}

Command Command::resolved() const {
  Command copy = *this;
  copy.apply_body();
  return copy;
}

Command&& Command::resolve_all() && {
  apply_body();
  if (contents_ != nullptr) {
    for (Command& sub : contents_->subcommands) std::move(sub).resolve_all();
  }
  return std::move(*this);
}

Command& Command::add_group(const ArgGroup& group) & {
  Contents& held = contents();
  const auto first = static_cast<std::uint32_t>(held.group_members.size());
  held.group_members.insert(held.group_members.end(), group.members().begin(),
                            group.members().end());
  held.groups.push_back(Contents::GroupDecl{group.id(), first,
                                            static_cast<std::uint32_t>(group.members().size()),
                                            group.is_required(), group.is_multiple()});
  return *this;
}

Command& Command::add_arg(const Arg& arg) & {
  // Contents are added once per entered command: one allocation for a
  // typical argument list rather than a regrowth per argument.
  std::vector<Arg>& args = contents().args;
  if (args.capacity() == 0) args.reserve(8);
  args.push_back(arg);
  return *this;
}

Command& Command::add_subcommand(Command&& sub) & {
  // Trees are rebuilt per parse: start with room for a whole typical command
  // list, since growing moves every subcommand already attached.
  std::vector<Command>& subcommands = contents().subcommands;
  if (subcommands.capacity() == 0) subcommands.reserve(32);
  subcommands.push_back(std::move(sub));
  return *this;
}

Command& Command::set_display_name(std::string_view name) & {
  contents().display_name.assign(name);
  return *this;
}

GroupInfo Command::group(std::size_t index) const noexcept {
  const Contents::GroupDecl& decl = contents_->groups[index];
  return GroupInfo{
      decl.id, decl.required, decl.multiple,
      std::span<const std::string_view>(contents_->group_members.data() + decl.first, decl.count)};
}

const Arg* Command::find_arg(std::string_view id) const noexcept {
  for (const Arg& arg : args()) {
    if (arg.id() == id) return &arg;
  }
  return nullptr;
}

const Arg* Command::find_long(std::string_view long_name) const noexcept {
  for (const Arg& arg : args()) {
    if (!arg.long_name().empty() && arg.long_name() == long_name) return &arg;
  }
  return nullptr;
}

const Arg* Command::find_short(char short_name) const noexcept {
  for (const Arg& arg : args()) {
    if (arg.short_name() != 0 && arg.short_name() == short_name) return &arg;
  }
  return nullptr;
}

bool Command::answers_to(std::string_view name_or_alias) const noexcept {
  if (name_ == name_or_alias) return true;
  for (const Alias& alias : aliases_) {
    if (alias.name == name_or_alias) return true;
  }
  return false;
}

const Command* Command::find_subcommand(std::string_view name_or_alias) const noexcept {
  for (const Command& sub : subcommands()) {
    if (sub.answers_to(name_or_alias)) return &sub;
  }
  return nullptr;
}

}  // namespace cmdline
