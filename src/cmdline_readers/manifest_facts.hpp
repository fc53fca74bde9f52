#pragma once
// The facts of an argument and of a command as two tables, one row a fact:
// its member in the document, the format version that brought it, how it is
// taken from the tree, written and read (its codec) and what a change of it
// means (its compatibility rule). The manifest's writer, reader and version
// choice (manifest.cpp) and the compatibility check (compat.cpp) walk them;
// what is not a fact but the tree's shape (ids and names that match items,
// groups, the lists of arguments and subcommands) is theirs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli_parse/cmdline_readers/compat.hpp"
#include "cli_parse/cmdline_readers/manifest.hpp"
#include "json.hpp"

namespace cli_parse::cmdline::detail {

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

  std::string text() const;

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

  // The member `key`; nullptr, and the error, when it is missing.
  const Json* field(const Json& object, std::string_view key, const Place& where);
  std::string text(const Json& object, std::string_view key, const Place& where);
  // null reads as none.
  std::optional<std::string> optional_text(const Json& object, std::string_view key,
                                           const Place& where);
  bool flag(const Json& object, std::string_view key, const Place& where);
  // A whole number below ValueRange::unbounded; null, when allowed, reads as that.
  std::uint32_t count(const Json& object, std::string_view key, const Place& where,
                      bool null_is_unbounded);
  // A finite number written as a text ("-0.5"), as range bounds are.
  double number(const Json& object, std::string_view key, const Place& where);
  const JsonArray* list(const Json& object, std::string_view key, const Place& where);
  // The member `key` when it is an object.
  const Json* object(const Json& object, std::string_view key, const Place& where);

  void wrong(const Place& where, std::string_view key, const std::string& what);
  void fail(std::string what);

 private:
  std::string error_;
};

// What a fact's compatibility rule reports a change to. Changes come without
// their command path, which the check adds only to what is reported.
class FactChanges {
 public:
  // `before` and `after`: the argument compared, named by its changes;
  // none for a command, whose changes need no name.
  FactChanges(std::vector<Change>& out, const ManifestArg* before, const ManifestArg* after)
      : out_(out), before_(before), after_(after) {}

  void breaking(std::string what) { out_.push_back({Impact::Breaking, {}, std::move(what)}); }
  void compatible(std::string what) { out_.push_back({Impact::Compatible, {}, std::move(what)}); }
  void report(Impact impact, std::string what) { out_.push_back({impact, {}, std::move(what)}); }

  // A fact turned on (`after`) or off, each way with its impact; the text
  // follows the name.
  void switched(bool before, bool after, Impact on, std::string_view on_text, Impact off,
                std::string_view off_text);

  // How a change names the argument before and after: "option '--to'".
  const std::string& was() const { return named(before_, was_); }
  const std::string& name() const { return named(after_, name_); }

  // No further fact of the item is compared: a change of this one makes the
  // others mean something else (an option turned positional).
  void stop() noexcept { stopped_ = true; }
  bool stopped() const noexcept { return stopped_; }

 private:
  // Written out once a change is reported: most arguments have none.
  static const std::string& named(const ManifestArg* arg, std::optional<std::string>& name);

  std::vector<Change>& out_;
  const ManifestArg* before_;
  const ManifestArg* after_;
  mutable std::optional<std::string> was_;
  mutable std::optional<std::string> name_;
  bool stopped_ = false;
};

// How one fact's member of the item `M` is written, read and versioned: made
// by codec_of<member, Codec> from one of the codecs in manifest_facts.cpp.
template <class M>
struct FactCodec {
  void (*write)(std::string& out, const M& item);
  void (*read)(FieldReader& reader, const Json& object, std::string_view key, const Place& where,
               M& item);
  bool (*is_set)(const M& item);  // differs from what a missing member reads as
  // The oldest format version that holds the value (an enum's later names).
  std::uint64_t (*version)(const M& item);
};

template <class M, class Tree>
struct Fact {
  std::string_view key;    // the member of the item's JSON object
  std::string_view words;  // how the prose (the headers, README) names it
  // The format version that brought it. The facts of version 1 are members
  // of every item's object, later ones only of the objects that have them set.
  std::uint64_t since;
  // From the tree: after the rows above it, whose facts it may use.
  void (*of)(const Tree& tree, M& item);
  FactCodec<M> codec;
  // Where among an item's changes this fact's come, from 0; and its rule
  // (nullptr: reported with another fact's, as a long help is with help).
  std::uint8_t report;
  void (*compare)(FactChanges& changes, const M& before, const M& after);
};

// Whether `fact` is a member of the object of `item`.
template <class M, class Tree>
bool written(const Fact<M, Tree>& fact, const M& item) {
  return fact.since == manifest_oldest_version || fact.codec.is_set(item);
}

using ArgFact = Fact<ManifestArg, Arg>;
using CommandFact = Fact<ManifestCommand, Command>;

// The tables, in the order of the document's members.
std::span<const ArgFact> arg_facts() noexcept;
std::span<const CommandFact> command_facts() noexcept;

// "'x'": how a change quotes a name or value.
std::string in_quotes(std::string_view text);

// How a change names an argument: "option '--reply-to'", "argument 'TARGET'".
std::string label(const ManifestArg& arg);

}  // namespace cli_parse::cmdline::detail
