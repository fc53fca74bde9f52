// The manifest: from the tree, to JSON and back, and the version that holds
// it, each by walking the tables of facts (manifest_facts.hpp) for what an
// argument and a command say, around the tree's shape: ids and names,
// groups, the lists of arguments and subcommands.

#include "cli_parse/cmdline_readers/manifest.hpp"

#include <algorithm>
#include <span>
#include <utility>

#include "cli_parse/text/escape.hpp"
#include "cli_parse/text/json_string.hpp"
#include "manifest_facts.hpp"
#include "value.hpp"

namespace cli_parse::cmdline {

namespace {

using detail::Json;
using detail::JsonArray;
using detail::JsonObject;
using detail::Place;
using text::json_quote;

// ---- from the tree ----------------------------------------------------------

ManifestArg arg_of(const Arg& arg) {
  ManifestArg out;
  out.id = arg.id();
  for (const detail::ArgFact& fact : detail::arg_facts()) fact.of(arg, out);
  return out;
}

ManifestCommand command_of(const Command& command) {
  ManifestCommand out;
  out.name = command.name();
  for (const detail::CommandFact& fact : detail::command_facts()) fact.of(command, out);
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

std::string boolean(bool value) {
  return value ? "true" : "false";
}

// The facts of an item as members, each after `separator` ("key": value): every
// one of version 1, the later ones only when set.
template <class M, class Tree>
void facts_json(std::string& out, std::span<const detail::Fact<M, Tree>> facts, const M& item,
                std::string_view separator) {
  for (const detail::Fact<M, Tree>& fact : facts) {
    if (!detail::written(fact, item)) continue;
    out.append(separator).append("\"").append(fact.key).append("\": ");
    fact.codec.write(out, item);
  }
}

std::string arg_json(const ManifestArg& arg) {
  std::string out = "{\"id\": " + json_quote(arg.id);
  facts_json(out, detail::arg_facts(), arg, ", ");
  out += "}";
  return out;
}

// Written on one line, for example {"id": "mode", "required": true, "multiple": false, "members":
// ["fast", "slow"]}.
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
  // An empty list stays on one line as "args": []. Otherwise each item goes two spaces deeper than
  // the key, and the closing bracket returns to the key's indentation.
  out += pad + "\"" + std::string(key) + "\": [";
  if (!lines.empty()) {
    out += '\n';
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // JSON allows no comma after the last item, hence the comparison with the size.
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
  out += in + "\"name\": " + json_quote(command.name);
  facts_json(out, detail::command_facts(), command, ",\n" + in);
  out += ",\n";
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

// Two subcommands that answer to one name, or two arguments of one id or
// option name, would make the document mean two things: the parser matches
// the first, a comparison may pair either.
void check_names_once(detail::FieldReader& r, const ManifestCommand& command, const Place& where) {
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

// The facts of an item: every one of version 1, the later ones when present
// (and never in a version 1 document).
template <class M, class Tree>
void read_facts(detail::FieldReader& r, std::span<const detail::Fact<M, Tree>> facts,
                const Json& json, const Place& where, M& item) {
  for (const detail::Fact<M, Tree>& fact : facts) {
    if (fact.since != manifest_oldest_version && json.get(fact.key) == nullptr) continue;
    fact.codec.read(r, json, fact.key, where, item);
  }
}

ManifestArg read_arg(detail::FieldReader& r, const Json& json, const Place& where) {
  ManifestArg arg;
  arg.id = r.text(json, "id", where);
  const Place here(&where, " argument '", arg.id, "'");
  read_facts(r, detail::arg_facts(), json, here, arg);
  return arg;
}

// `parent`: the place of the command above, none for the root.
ManifestCommand read_command(detail::FieldReader& r, const Json& json, const Place* parent) {
  ManifestCommand command;
  command.name = r.text(json, "name", parent != nullptr ? *parent : Place("the root command"));
  const Place where = parent != nullptr ? Place(parent, " ", command.name) : Place(command.name);
  if (!r.ok()) return command;
  read_facts(r, detail::command_facts(), json, where, command);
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

// The oldest format version that holds the facts of `item`.
template <class M, class Tree>
std::uint64_t version_of(std::span<const detail::Fact<M, Tree>> facts, const M& item) {
  std::uint64_t version = manifest_oldest_version;
  for (const detail::Fact<M, Tree>& fact : facts) {
    if (!detail::written(fact, item)) continue;
    version = std::max({version, fact.since, fact.codec.version(item)});
  }
  return version;
}

// The oldest format version that holds `command` and everything below it.
std::uint64_t version_of(const ManifestCommand& command) {
  std::uint64_t version = version_of(detail::command_facts(), command);
  for (const ManifestArg& arg : command.args) {
    version = std::max(version, version_of(detail::arg_facts(), arg));
  }
  for (const ManifestCommand& sub : command.subcommands) {
    version = std::max(version, version_of(sub));
  }
  return version;
}

}  // namespace

// Resolves a copy, leaving the caller's tree as it was. That copy is gone when the function
// returns, so command_of must copy texts out of it and keep no views.
Manifest manifest_of(const Command& command) {
  return Manifest{command_of(Command(command).resolve_all())};
}

std::string manifest_json(const Manifest& manifest, std::string_view generated_by) {
  const std::uint64_t version = version_of(manifest.root);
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
  detail::FieldReader reader;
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
