// The manifest: from the tree, to JSON and back. The names of kinds, types
// and actions in the document come from one table each, used both ways.

#include "cli_parse/cmdline_readers/manifest.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "json.hpp"
#include "cli_parse/text/escape.hpp"
#include "cli_parse/text/json_string.hpp"
#include "value.hpp"

namespace cli_parse::cmdline {

namespace {

using detail::Json;
using detail::JsonArray;
using detail::JsonObject;
using text::json_quote;

constexpr std::array<std::pair<ArgKind, std::string_view>, 3> arg_kind_names{
    {{ArgKind::Positional, "positional"}, {ArgKind::Option, "option"}, {ArgKind::Flag, "flag"}}};
constexpr std::array<std::pair<ValueType, std::string_view>, 9> value_type_names{
    {{ValueType::Text, "text"},
     {ValueType::Path, "path"},
     {ValueType::Bool, "bool"},
     {ValueType::U32, "u32"},
     {ValueType::U64, "u64"},
     {ValueType::I32, "i32"},
     {ValueType::I64, "i64"},
     {ValueType::F64, "f64"},
     {ValueType::Choice, "choice"}}};
constexpr std::array<std::pair<Action, std::string_view>, 4> action_names{
    {{Action::Set, "set"},
     {Action::Append, "append"},
     {Action::SetTrue, "set_true"},
     {Action::Count, "count"}}};
constexpr std::array<std::pair<PathKind, std::string_view>, 3> path_kind_names{
    {{PathKind::Any, "any"}, {PathKind::File, "file"}, {PathKind::Folder, "folder"}}};

template <class E, std::size_t N>
std::string_view name_of(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
  for (const auto& [e, name] : names) {
    if (e == value) return name;
  }
  return {};
}

// ---- from the tree ----------------------------------------------------------

ManifestArg arg_of(const Arg& arg) {
  ManifestArg out;
  out.id = arg.id();
  out.kind = arg.is_positional()  ? ArgKind::Positional
             : !arg.takes_value() ? ArgKind::Flag
                                  : ArgKind::Option;
  out.long_name = arg.long_name();
  if (arg.short_name() != 0) out.short_name = std::string{arg.short_name()};
  out.value_name = arg.value_name();
  out.type = detail::stored_type(arg);
  out.action = arg.action();
  out.required = arg.is_required();
  if (arg.has_default()) out.default_value = std::string(arg.default_value());
  out.values = arg.values();
  out.trailing = arg.is_trailing();
  out.help = arg.help();
  if (arg.long_help()) out.long_help = std::string(*arg.long_help());
  if (out.type == ValueType::Choice) {
    for (const Choice& choice : arg.choices()) {
      out.choices.push_back({std::string(choice.word), std::string(choice.help)});
    }
  }
  // What the matcher does not apply is not part of the grammar.
  if (out.kind != ArgKind::Flag && detail::is_number(out.type)) out.range = arg.range();
  if (out.kind != ArgKind::Flag && out.type == ValueType::Path) out.path_kind = arg.path_kind();
  out.own_check = out.kind != ArgKind::Flag && arg.check().kind() != ValueCheck::Kind::None;
  if (!arg.env().empty() && out.kind != ArgKind::Flag) out.env = std::string(arg.env());
  out.negatable = arg.is_negatable();
  if (!arg.help_heading().empty() && out.kind != ArgKind::Positional) {
    out.heading = std::string(arg.help_heading());
  }
  return out;
}

ManifestCommand command_of(const Command& command) {
  ManifestCommand out;
  out.name = command.name();
  out.about = command.about();
  if (command.long_about()) out.long_about = std::string(*command.long_about());
  if (command.has_version()) out.version = std::string(command.version());
  out.hidden = command.is_hidden();
  for (const Alias& alias : command.aliases())
    out.aliases.push_back({std::string(alias.name), alias.visible});
  out.subcommand_required = command.is_subcommand_required();
  out.help_when_bare = command.is_arg_required_else_help();
  for (std::size_t g = 0; g < command.group_count(); ++g) {
    const GroupInfo group = command.group(g);
    ManifestGroup& m = out.groups.emplace_back();
    m.id = group.id;
    m.required = group.required;
    m.multiple = group.multiple;
    m.members.assign(group.members.begin(), group.members.end());
  }
  for (const Arg& arg : command.args()) out.args.push_back(arg_of(arg));
  for (const Command& sub : command.subcommands()) out.subcommands.push_back(command_of(sub));
  return out;
}

// ---- to JSON ----------------------------------------------------------------

std::string optional_text(const std::optional<std::string>& text) {
  return text ? json_quote(*text) : std::string("null");
}

std::string boolean(bool value) {
  return value ? "true" : "false";
}

std::string arg_json(const ManifestArg& arg) {
  std::string out = "{\"id\": " + json_quote(arg.id);
  out += ", \"kind\": " + json_quote(name_of(arg_kind_names, arg.kind));
  out += ", \"long\": " + (arg.long_name.empty() ? "null" : json_quote(arg.long_name));
  out += ", \"short\": " + (arg.short_name.empty() ? "null" : json_quote(arg.short_name));
  out += ", \"value_name\": " + json_quote(arg.value_name);
  out += ", \"type\": " + json_quote(name_of(value_type_names, arg.type));
  out += ", \"action\": " + json_quote(name_of(action_names, arg.action));
  out += ", \"required\": " + boolean(arg.required);
  out += ", \"default\": " + optional_text(arg.default_value);
  out += ", \"values\": {\"min\": " + std::to_string(arg.values.min) + ", \"max\": " +
         (arg.values.max == ValueRange::unbounded ? "null" : std::to_string(arg.values.max)) + "}";
  out += ", \"trailing\": " + boolean(arg.trailing);
  out += ", \"help\": " + json_quote(arg.help);
  out += ", \"long_help\": " + optional_text(arg.long_help);
  // The facts of version 2, each only when the argument has it.
  if (!arg.choices.empty()) {
    out += ", \"choices\": [";
    for (std::size_t i = 0; i < arg.choices.size(); ++i) {
      if (i != 0) out += ", ";
      out += "{\"word\": " + json_quote(arg.choices[i].word) +
             ", \"help\": " + json_quote(arg.choices[i].help) + "}";
    }
    out += "]";
  }
  if (arg.range.is_bounded()) {
    const NumberRange& r = arg.range;
    // Bounds as texts: JSON numbers here are whole and not negative.
    out += ", \"range\": {\"min\": " +
           (r.has_min ? json_quote(detail::number_text(r.min)) : std::string("null")) +
           ", \"min_open\": " + boolean(r.min_open) + ", \"max\": " +
           (r.has_max ? json_quote(detail::number_text(r.max)) : std::string("null")) +
           ", \"max_open\": " + boolean(r.max_open) + "}";
  }
  if (arg.path_kind != PathKind::Any) {
    out += ", \"exists\": " + json_quote(name_of(path_kind_names, arg.path_kind));
  }
  if (arg.own_check) out += ", \"own_check\": true";
  if (arg.env) out += ", \"env\": " + json_quote(*arg.env);
  if (arg.negatable) out += ", \"negatable\": true";
  if (arg.heading) out += ", \"heading\": " + json_quote(*arg.heading);
  out += "}";
  return out;
}

std::string group_json(const ManifestGroup& group) {
  std::string out = "{\"id\": " + json_quote(group.id) +
                    ", \"required\": " + boolean(group.required) +
                    ", \"multiple\": " + boolean(group.multiple) + ", \"members\": [";
  for (std::size_t i = 0; i < group.members.size(); ++i) {
    if (i != 0) out += ", ";
    out += json_quote(group.members[i]);
  }
  return out + "]}";
}

// A list of one-line items, each on a line of its own.
void items(std::string& out, const std::string& pad, std::string_view key,
           const std::vector<std::string>& lines, bool last) {
  out += pad + "\"" + std::string(key) + "\": [";
  if (!lines.empty()) {
    out += '\n';
    for (std::size_t i = 0; i < lines.size(); ++i) {
      out += pad + "  " + lines[i] + (i + 1 < lines.size() ? ",\n" : "\n");
    }
    out += pad;
  }
  out += last ? "]\n" : "],\n";
}

// The command as an object whose members are indented by `pad` and two
// spaces; `opening` comes before its brace.
void command_json(std::string& out, const ManifestCommand& command, const std::string& pad,
                  std::string_view opening) {
  out += std::string(opening) + "{\n";
  const std::string in = pad + "  ";
  out += in + "\"name\": " + json_quote(command.name) + ",\n";
  out += in + "\"about\": " + json_quote(command.about) + ",\n";
  out += in + "\"long_about\": " + optional_text(command.long_about) + ",\n";
  out += in + "\"version\": " + optional_text(command.version) + ",\n";
  out += in + "\"hidden\": " + boolean(command.hidden) + ",\n";
  std::string aliases;
  for (std::size_t i = 0; i < command.aliases.size(); ++i) {
    if (i != 0) aliases += ", ";
    aliases += "{\"name\": " + json_quote(command.aliases[i].name) +
               ", \"visible\": " + boolean(command.aliases[i].visible) + "}";
  }
  out += in + "\"aliases\": [" + aliases + "],\n";
  out += in + "\"subcommand_required\": " + boolean(command.subcommand_required) + ",\n";
  out += in + "\"help_when_bare\": " + boolean(command.help_when_bare) + ",\n";
  std::vector<std::string> lines;
  for (const ManifestGroup& group : command.groups) lines.push_back(group_json(group));
  items(out, in, "groups", lines, false);
  lines.clear();
  for (const ManifestArg& arg : command.args) lines.push_back(arg_json(arg));
  items(out, in, "args", lines, false);
  out += in + "\"subcommands\": [";
  if (!command.subcommands.empty()) {
    out += '\n';
    for (std::size_t i = 0; i < command.subcommands.size(); ++i) {
      command_json(out, command.subcommands[i], in + "  ", in + "  ");
      if (i + 1 < command.subcommands.size()) {
        out.back() = ',';
        out += '\n';
      }
    }
    out += in;
  }
  out += "]\n";
  out += pad + "}\n";
}

// ---- from JSON --------------------------------------------------------------

// Where a field is, for the error that names it: written out only when one
// is reported, since every item of a list has a place and each place starts
// with the names above it, which may be long.
class Place {
 public:
  explicit Place(std::string_view text) : text_(text) {}
  // The text of `parent`, then `text`, `name` and `end`.
  Place(const Place* parent, std::string_view text, std::string_view name = {},
        std::string_view end = {})
      : parent_(parent), text_(text), name_(name), end_(end) {}

  std::string text() const {
    std::string out = parent_ != nullptr ? parent_->text() : std::string();
    out.append(text_).append(name_).append(end_);
    return out;
  }

 private:
  const Place* parent_ = nullptr;
  std::string_view text_;
  std::string_view name_;
  std::string_view end_;
};

// Reads fields, and remembers the first thing that is wrong with its place.
class FieldReader {
 public:
  bool ok() const noexcept { return error_.empty(); }
  const std::string& error() const noexcept { return error_; }

  const Json* field(const Json& object, std::string_view key, const Place& where) {
    const Json* value = object.get(key);
    if (value == nullptr) wrong(where, key, "is missing");
    return value;
  }

  template <class T>
  const T* typed(const Json& object, std::string_view key, const Place& where,
                 std::string_view expected) {
    const Json* value = field(object, key, where);
    if (value == nullptr) return nullptr;
    const T* typed_value = std::get_if<T>(&value->value);
    if (typed_value == nullptr) wrong(where, key, "is not " + std::string(expected));
    return typed_value;
  }

  std::string text(const Json& object, std::string_view key, const Place& where) {
    const std::string* value = typed<std::string>(object, key, where, "a string");
    return value != nullptr ? *value : std::string();
  }

  std::optional<std::string> optional_text(const Json& object, std::string_view key,
                                           const Place& where) {
    const Json* value = field(object, key, where);
    if (value == nullptr || std::holds_alternative<std::nullptr_t>(value->value))
      return std::nullopt;
    return text(object, key, where);
  }

  bool flag(const Json& object, std::string_view key, const Place& where) {
    const bool* value = typed<bool>(object, key, where, "true or false");
    return value != nullptr && *value;
  }

  std::uint32_t count(const Json& object, std::string_view key, const Place& where,
                      bool null_is_unbounded) {
    const Json* value = field(object, key, where);
    if (value == nullptr) return 0;
    if (null_is_unbounded && std::holds_alternative<std::nullptr_t>(value->value)) {
      return ValueRange::unbounded;
    }
    const std::uint64_t* number = std::get_if<std::uint64_t>(&value->value);
    if (number == nullptr || *number >= ValueRange::unbounded) {
      wrong(where, key, "is not a count");
      return 0;
    }
    return static_cast<std::uint32_t>(*number);
  }

  template <class E, std::size_t N>
  E named(const Json& object, std::string_view key, const Place& where,
          const std::array<std::pair<E, std::string_view>, N>& names) {
    const std::string value = text(object, key, where);
    for (const auto& [e, name] : names) {
      if (name == value) return e;
    }
    if (ok()) wrong(where, key, "is not one of the known names");
    return names[0].first;
  }

  // A number written as a text ("-0.5"), as range bounds are.
  double number(const Json& object, std::string_view key, const Place& where) {
    const std::string value = text(object, key, where);
    double out = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
    if (ok() && (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(out))) {
      wrong(where, key, "is not a number");
    }
    return out;
  }

  const JsonArray* list(const Json& object, std::string_view key, const Place& where) {
    return typed<JsonArray>(object, key, where, "a list");
  }

  // The member `key` when it is an object.
  const Json* object(const Json& object, std::string_view key, const Place& where) {
    return typed<JsonObject>(object, key, where, "an object") != nullptr ? object.get(key)
                                                                         : nullptr;
  }

  void wrong(const Place& where, std::string_view key, const std::string& what) {
    fail(where.text() + ": \"" + std::string(key) + "\" " + what);
  }

  void fail(std::string what) {
    if (error_.empty()) error_ = std::move(what);
  }

 private:
  std::string error_;
};

// Two subcommands that answer to one name, or two arguments of one id or
// option name, would make the document mean two things: the parser matches
// the first, a comparison may pair either.
void check_names_once(FieldReader& r, const ManifestCommand& command, const Place& where) {
  const auto once = [&](std::vector<std::string_view> names, std::string_view what) {
    std::sort(names.begin(), names.end());
    const auto same = std::adjacent_find(names.begin(), names.end());
    if (same != names.end()) {
      r.fail(where.text() + ": two " + std::string(what) + text::quoted(*same));
    }
  };
  std::vector<std::string_view> commands;
  for (const ManifestCommand& sub : command.subcommands) {
    commands.push_back(sub.name);
    for (const ManifestAlias& alias : sub.aliases) commands.push_back(alias.name);
  }
  std::vector<std::string_view> ids;
  std::vector<std::string_view> longs;
  std::vector<std::string_view> shorts;
  for (const ManifestArg& arg : command.args) {
    ids.push_back(arg.id);
    if (!arg.long_name.empty()) longs.push_back(arg.long_name);
    if (!arg.short_name.empty()) shorts.push_back(arg.short_name);
  }
  once(std::move(commands), "subcommands answer to ");
  once(std::move(ids), "arguments have the id ");
  once(std::move(longs), "arguments have the long name ");
  once(std::move(shorts), "arguments have the short name ");
}

ManifestArg read_arg(FieldReader& r, const Json& json, const Place& where) {
  ManifestArg arg;
  arg.id = r.text(json, "id", where);
  const Place here(&where, " argument '", arg.id, "'");
  arg.kind = r.named(json, "kind", here, arg_kind_names);
  arg.long_name = r.optional_text(json, "long", here).value_or("");
  arg.short_name = r.optional_text(json, "short", here).value_or("");
  arg.value_name = r.text(json, "value_name", here);
  arg.type = r.named(json, "type", here, value_type_names);
  arg.action = r.named(json, "action", here, action_names);
  arg.required = r.flag(json, "required", here);
  arg.default_value = r.optional_text(json, "default", here);
  if (const Json* values = r.object(json, "values", here)) {
    arg.values.min = r.count(*values, "min", Place(&here, " values"), false);
    arg.values.max = r.count(*values, "max", Place(&here, " values"), true);
  }
  arg.trailing = r.flag(json, "trailing", here);
  arg.help = r.text(json, "help", here);
  arg.long_help = r.optional_text(json, "long_help", here);
  // Members present only when set (and never in a version 1 document).
  if (json.get("choices") != nullptr) {
    if (const JsonArray* choices = r.list(json, "choices", here)) {
      for (const Json& choice : *choices) {
        arg.choices.push_back({r.text(choice, "word", Place(&here, " choice")),
                               r.text(choice, "help", Place(&here, " choice"))});
      }
    }
  }
  if (json.get("range") != nullptr) {
    if (const Json* range = r.object(json, "range", here)) {
      const Place in(&here, " range");
      NumberRange& out = arg.range;
      out.has_min = r.optional_text(*range, "min", in).has_value();
      if (out.has_min) out.min = r.number(*range, "min", in);
      out.min_open = r.flag(*range, "min_open", in);
      out.has_max = r.optional_text(*range, "max", in).has_value();
      if (out.has_max) out.max = r.number(*range, "max", in);
      out.max_open = r.flag(*range, "max_open", in);
    }
  }
  if (json.get("exists") != nullptr) arg.path_kind = r.named(json, "exists", here, path_kind_names);
  if (json.get("own_check") != nullptr) arg.own_check = r.flag(json, "own_check", here);
  if (json.get("env") != nullptr) arg.env = r.optional_text(json, "env", here);
  if (json.get("negatable") != nullptr) arg.negatable = r.flag(json, "negatable", here);
  if (json.get("heading") != nullptr) arg.heading = r.optional_text(json, "heading", here);
  return arg;
}

// `parent`: the place of the command above, none for the root.
ManifestCommand read_command(FieldReader& r, const Json& json, const Place* parent) {
  ManifestCommand command;
  command.name = r.text(json, "name", parent != nullptr ? *parent : Place("the root command"));
  const Place where = parent != nullptr ? Place(parent, " ", command.name) : Place(command.name);
  if (!r.ok()) return command;
  command.about = r.text(json, "about", where);
  command.long_about = r.optional_text(json, "long_about", where);
  command.version = r.optional_text(json, "version", where);
  command.hidden = r.flag(json, "hidden", where);
  if (const JsonArray* aliases = r.list(json, "aliases", where)) {
    for (const Json& alias : *aliases) {
      command.aliases.push_back({r.text(alias, "name", Place(&where, " alias")),
                                 r.flag(alias, "visible", Place(&where, " alias"))});
    }
  }
  command.subcommand_required = r.flag(json, "subcommand_required", where);
  command.help_when_bare = r.flag(json, "help_when_bare", where);
  if (const JsonArray* groups = r.list(json, "groups", where)) {
    for (const Json& group : *groups) {
      ManifestGroup& g = command.groups.emplace_back();
      g.id = r.text(group, "id", Place(&where, " group"));
      const Place in(&where, " group '", g.id, "'");
      g.required = r.flag(group, "required", in);
      g.multiple = r.flag(group, "multiple", in);
      if (const JsonArray* members = r.list(group, "members", in)) {
        for (const Json& member : *members) {
          const std::string* id = std::get_if<std::string>(&member.value);
          if (id == nullptr) r.wrong(in, "members", "holds a non-string");
          g.members.push_back(id != nullptr ? *id : std::string());
        }
      }
    }
  }
  if (const JsonArray* args = r.list(json, "args", where)) {
    for (const Json& arg : *args) {
      command.args.push_back(read_arg(r, arg, where));
      if (!r.ok()) return command;
    }
  }
  if (const JsonArray* subs = r.list(json, "subcommands", where)) {
    for (const Json& sub : *subs) {
      command.subcommands.push_back(read_command(r, sub, &where));
      if (!r.ok()) return command;
    }
  }
  check_names_once(r, command, where);
  return command;
}

// Whether a command below `command` has a fact that version 1 cannot hold.
bool needs_version_2(const ManifestCommand& command) {
  for (const ManifestArg& arg : command.args) {
    if (!arg.choices.empty() || arg.range.is_bounded() || arg.path_kind != PathKind::Any ||
        arg.own_check || arg.env || arg.negatable || arg.heading || arg.action == Action::Count ||
        (arg.type != ValueType::Text && arg.type != ValueType::Path &&
         arg.type != ValueType::Bool && arg.type != ValueType::U32 && arg.type != ValueType::U64)) {
      return true;
    }
  }
  return std::any_of(command.subcommands.begin(), command.subcommands.end(), needs_version_2);
}

}  // namespace

Manifest manifest_of(const Command& command) {
  return Manifest{command_of(Command(command).resolve_all())};
}

std::string manifest_json(const Manifest& manifest, std::string_view generated_by) {
  const std::uint64_t version =
      needs_version_2(manifest.root) ? manifest_version : manifest_oldest_version;
  std::string out = "{\n";
  out += "  \"manifest_version\": " + std::to_string(version) + ",\n";
  out += "  \"generated_by\": " + json_quote(generated_by) + ",\n";
  command_json(out, manifest.root, "  ", "  \"command\": ");
  out += "}\n";
  return out;
}

namespace {

Result<Manifest, std::string> read_document(std::string_view json) {
  if (json.size() > manifest_max_bytes) {
    return "not a manifest: larger than " + std::to_string(manifest_max_bytes) + " bytes";
  }
  Result<Json, std::string> document = detail::parse_json(json, manifest_max_values);
  if (!document) return "not a manifest: " + document.error();
  const Json& root = document.value();
  const Json* version = root.get("manifest_version");
  const std::uint64_t* number =
      version != nullptr ? std::get_if<std::uint64_t>(&version->value) : nullptr;
  if (number == nullptr) return std::string("not a manifest: \"manifest_version\" is missing");
  if (*number < manifest_oldest_version || *number > manifest_version) {
    return "manifest version " + std::to_string(*number) + ", but this reader knows only " +
           std::to_string(manifest_oldest_version) + " to " + std::to_string(manifest_version);
  }
  const Json* command = root.get("command");
  if (command == nullptr || !std::holds_alternative<JsonObject>(command->value)) {
    return std::string("not a manifest: \"command\" is missing");
  }
  FieldReader reader;
  Manifest manifest{read_command(reader, *command, nullptr)};
  if (!reader.ok()) return reader.error();
  return manifest;
}

}  // namespace

Result<Manifest, std::string> read_manifest(std::string_view json) {
  Result<Manifest, std::string> manifest = read_document(json);
  // The reason quotes the document's names, and anyone may write one: no
  // control of theirs reaches a terminal.
  if (!manifest) return text::visible(manifest.error(), text::Breaks::Escape);
  return manifest;
}

}  // namespace cli_parse::cmdline
