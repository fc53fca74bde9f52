// The facts of an argument and of a command: their codecs, their
// compatibility rules and the two tables.

#include "manifest_facts.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "cli_parse/text/json_string.hpp"
#include "name_index.hpp"
#include "value.hpp"

namespace cli_parse::cmdline::detail {

// Walks up the chain of parents first, so the text runs from the outermost place inwards: for an
// argument "id" of the subcommand "live" it gives "quib live argument 'id'". A place keeps only a
// pointer to its parent, so the parent must outlive it; the readers meet this by keeping each
// place in a caller's frame while they read what lies below it.
std::string Place::text() const {
  std::string out = parent_ != nullptr ? parent_->text() : std::string();
  out.append(text_).append(name_).append(end_);
  return out;
}

namespace {

// The common path of the typed getters: finds the member, then asks its variant for a T. There are
// two ways to fail, a missing member (reported by `field`) and one of another type (reported
// here), and both return nullptr with the error already recorded. A pointer returned points into
// the document and lives as long as it does.
template <class T>
const T* typed(FieldReader& r, const Json& object, std::string_view key, const Place& where,
               std::string_view expected) {
  // A missing member has been reported by this call already, so the check after it just leaves.
  const Json* value = r.field(object, key, where);
  if (value == nullptr) return nullptr;
  const T* typed_value = std::get_if<T>(&value->value);
  if (typed_value == nullptr) r.wrong(where, key, "is not " + std::string(expected));
  return typed_value;
}

}  // namespace

// Only absence is an error here: a member that is present and null comes back as a value, for the
// caller to judge. `get` also answers nullptr when `object` is no object at all, so a list element
// such as 5 is reported as missing its first member.
const Json* FieldReader::field(const Json& object, std::string_view key, const Place& where) {
  const Json* value = object.get(key);
  if (value == nullptr) wrong(where, key, "is missing");
  return value;
}

// After a failure the result is an empty string, the same as for a member that holds "". A caller
// that has to tell the two apart must ask `ok()`.
std::string FieldReader::text(const Json& object, std::string_view key, const Place& where) {
  const std::string* value = typed<std::string>(*this, object, key, where, "a string");
  return value != nullptr ? *value : std::string();
}

// Null and a missing member both give nullopt, but only the missing one records an error: an
// optional fact must still be written out as null.
std::optional<std::string> FieldReader::optional_text(const Json& object, std::string_view key,
                                                      const Place& where) {
  const Json* value = field(object, key, where);
  if (value == nullptr || std::holds_alternative<std::nullptr_t>(value->value)) return std::nullopt;
  // Looks the member up again for the sake of the type check. A member that is neither null nor a
  // string therefore gives an optional that holds an empty text, with the error recorded.
  return text(object, key, where);
}

bool FieldReader::flag(const Json& object, std::string_view key, const Place& where) {
  const bool* value = typed<bool>(*this, object, key, where, "true or false");
  return value != nullptr && *value;
}

// `null_is_unbounded` says whether null is a legal count. With it null reads as
// ValueRange::unbounded; without it null falls through to the number check and is refused. Every
// failure returns 0.
std::uint32_t FieldReader::count(const Json& object, std::string_view key, const Place& where,
                                 bool null_is_unbounded) {
  const Json* value = field(object, key, where);
  if (value == nullptr) return 0;
  if (null_is_unbounded && std::holds_alternative<std::nullptr_t>(value->value)) {
    return ValueRange::unbounded;
  }
  const std::uint64_t* number = std::get_if<std::uint64_t>(&value->value);
  // The value of `unbounded` itself is refused as a number, not just what lies above it: "no most"
  // can be said only by null, and a plain count can't turn into it. The check also comes before
  // the cast, which would otherwise drop high bits.
  if (number == nullptr || *number >= ValueRange::unbounded) {
    wrong(where, key, "is not a count");
    return 0;
  }
  return static_cast<std::uint32_t>(*number);
}

// Numbers of this kind travel as strings, since the JSON reader takes only whole, non-negative
// numbers. The result is meaningful only while `ok()` holds: for "12x" it returns 12 with the
// error recorded.
double FieldReader::number(const Json& object, std::string_view key, const Place& where) {
  const std::string value = text(object, key, where);
  double out = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
  // The whole text must be used up, so "1.5x" is refused because parsing stops at the x, and
  // "1e999" because it is out of range. `std::from_chars` does accept "inf" and "nan", hence the
  // separate test for a finite value. With an error already recorded the check is skipped, as that
  // error is the one kept.
  if (ok() && (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(out))) {
    wrong(where, key, "is not a number");
  }
  return out;
}

// Null after a failure lets callers write `if (const JsonArray* x = r.list(...))` and simply skip
// the loop; the error waits in the reader.
const JsonArray* FieldReader::list(const Json& object, std::string_view key, const Place& where) {
  return typed<JsonArray>(*this, object, key, where, "a list");
}

// `typed` yields the bare member list, but callers go on to read fields through `Json::get`, so
// after the type check the enclosing value is fetched and returned instead.
const Json* FieldReader::object(const Json& object, std::string_view key, const Place& where) {
  return typed<JsonObject>(*this, object, key, where, "an object") != nullptr ? object.get(key)
                                                                              : nullptr;
}

// Puts the place before the member, as in: quib argument 'id': "kind" is missing. `what` has to
// read on from the quoted key.
void FieldReader::wrong(const Place& where, std::string_view key, const std::string& what) {
  fail(where.text() + ": \"" + std::string(key) + "\" " + what);
}

// Keeps the first error and drops the later ones. Readers carry on with empty values after a
// failure, so later complaints may be mere consequences of the first.
void FieldReader::fail(std::string what) {
  if (error_.empty()) error_ = std::move(what);
}

// The rule for a mark that is on or off: no change reports nothing, otherwise the new state picks
// both the impact and the text. With `required` going from false to true, `on` and `on_text` are
// used. The text is joined straight to the name, so it has to bring its own space or colon.
void FactChanges::switched(bool before, bool after, Impact on, std::string_view on_text, Impact off,
                           std::string_view off_text) {
  if (before == after) return;
  report(after ? on : off, name() + std::string(after ? on_text : off_text));
}

// Builds the label on first use and keeps it in the caller's `name`, so an argument without
// changes never pays for one. The reference returned points into that optional and holds until it
// is reset. A null argument has the empty name.
const std::string& FactChanges::named(const ManifestArg* arg, std::optional<std::string>& name) {
  if (!name) name = arg != nullptr ? label(*arg) : std::string();
  return *name;
}

// For messages, not for JSON: a quote inside the text stays as it is.
std::string in_quotes(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// A positional has no dashed name, so its value name stands for it. Otherwise the long name wins
// over the short one: an option with "out" and "o" reads "option '--out'", and a flag with only
// "v" reads "flag '-v'".
std::string label(const ManifestArg& arg) {
  if (arg.kind == ArgKind::Positional) return "argument " + in_quotes(arg.value_name);
  const std::string name = !arg.long_name.empty() ? "--" + arg.long_name : "-" + arg.short_name;
  return (arg.kind == ArgKind::Flag ? "flag " : "option ") + in_quotes(name);
}

namespace {

using text::json_quote;

// ---- codecs: how a fact's value is written and read -------------------------
// Each has write, read and is_set for its value type, and version when some
// of its values are later than the fact.

struct Plain {
  // The answer for a codec whose values all came with the fact itself: the oldest version never
  // raises the maximum that `version_of` takes, so the fact's own `since` decides.
  static std::uint64_t version(const auto&) { return manifest_oldest_version; }
};

// False counts as not set, so a mark newer than version 1 is left out of the document when it is
// off. Such an absent member isn't read back at all and keeps its initial value.
struct Bool : Plain {
  static void write(std::string& out, bool value) { out += value ? "true" : "false"; }
  static void read(FieldReader& r, const Json& j, std::string_view key, const Place& where,
                   bool& value) {
    value = r.flag(j, key, where);
  }
  static bool is_set(bool value) { return value; }
};

// An empty text counts as not set. A fact for which "" and "nothing given" mean different things
// needs OptionalText instead.
struct Text : Plain {
  static void write(std::string& out, const std::string& value) { out += json_quote(value); }
  static void read(FieldReader& r, const Json& j, std::string_view key, const Place& where,
                   std::string& value) {
    value = r.text(j, key, where);
  }
  static bool is_set(const std::string& value) { return !value.empty(); }
};

// A text that may be missing: null.
struct OptionalText : Plain {
  static void write(std::string& out, const std::optional<std::string>& value) {
    out += value ? json_quote(*value) : std::string("null");
  }
  static void read(FieldReader& r, const Json& j, std::string_view key, const Place& where,
                   std::optional<std::string>& value) {
    value = r.optional_text(j, key, where);
  }
  // A text that is present but empty is still set: a default of "" is written as "" and stays
  // distinct from no default, which is null.
  static bool is_set(const std::optional<std::string>& value) { return value.has_value(); }
};

// A name that may be missing, kept as empty: null.
struct Name : Plain {
  static void write(std::string& out, const std::string& value) {
    out += value.empty() ? std::string("null") : json_quote(value);
  }
  static void read(FieldReader& r, const Json& j, std::string_view key, const Place& where,
                   std::string& value) {
    // Null becomes the empty string, and so does a written "": both read as having no name, which
    // agrees with `write` giving null for an empty one.
    value = r.optional_text(j, key, where).value_or("");
  }
  static bool is_set(const std::string& value) { return !value.empty(); }
};

// Ids of other arguments, in the order declared: none null, one a name
// ("key") as a single relation has always been written, several a list.
struct Names : Plain {
  // The shape depends on the count: no names give null, the one name "key" gives "key", and two
  // give ["a", "b"]. `read` takes all three back.
  static void write(std::string& out, const std::vector<std::string>& names) {
    if (names.size() == 1) {
      out += json_quote(names.front());
      return;
    }
    if (names.empty()) {
      out += "null";
      return;
    }
    out += "[";
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i != 0) out += ", ";
      out += json_quote(names[i]);
    }
    out += "]";
  }
  // Appends to `out`, so it expects an empty vector, as a freshly made item has. It is wider than
  // `write`: a list with a single name is accepted too.
  static void read(FieldReader& r, const Json& j, std::string_view key, const Place& where,
                   std::vector<std::string>& out) {
    const Json* value = r.field(j, key, where);
    if (value == nullptr || std::holds_alternative<std::nullptr_t>(value->value)) return;
    const JsonArray* names = std::get_if<JsonArray>(&value->value);
    if (names == nullptr) {
      // Anything that is neither null nor a list must be a lone name. `text` checks that, and a
      // number here is reported as not being a string, with an empty name pushed.
      out.push_back(r.text(j, key, where));
      return;
    }
    for (const Json& name : *names) {
      const std::string* text = std::get_if<std::string>(&name.value);
      if (text == nullptr) {
        // Names read before the bad one stay in `out`. That does no harm, because the recorded
        // error makes the whole document fail.
        r.wrong(where, key, "holds a name that is not a string");
        return;
      }
      out.push_back(*text);
    }
  }
  static bool is_set(const std::vector<std::string>& names) { return !names.empty(); }
};

// One value of an enum with its name in the document. `since` belongs to the value, not the fact:
// a name that came later than its fact raises the version of just those documents that use it.
template <class E>
struct EnumName {
  E value;
  std::string_view name;
  std::uint64_t since = manifest_oldest_version;
};

constexpr std::array<EnumName<ArgKind>, 3> arg_kind_names{
    {{ArgKind::Positional, "positional"}, {ArgKind::Option, "option"}, {ArgKind::Flag, "flag"}}};
// "type" is a fact of version 1, but its last four names came with version 2. A document with a
// u64 argument can stay at version 1, while one with an i64 argument needs version 2.
constexpr std::array<EnumName<ValueType>, 9> value_type_names{{{ValueType::Text, "text"},
                                                               {ValueType::Path, "path"},
                                                               {ValueType::Bool, "bool"},
                                                               {ValueType::U32, "u32"},
                                                               {ValueType::U64, "u64"},
                                                               {ValueType::I32, "i32", 2},
                                                               {ValueType::I64, "i64", 2},
                                                               {ValueType::F64, "f64", 2},
                                                               {ValueType::Choice, "choice", 2}}};
// "count" needs version 2; the other actions fit version 1.
constexpr std::array<EnumName<Action>, 4> action_names{{{Action::Set, "set"},
                                                        {Action::Append, "append"},
                                                        {Action::SetTrue, "set_true"},
                                                        {Action::Count, "count", 2}}};
// Refuse stands first, so it is the value that counts as not set and that leaves the "repeat"
// member out.
constexpr std::array<EnumName<Repeat>, 3> repeat_names{
    {{Repeat::Refuse, "refuse"}, {Repeat::LastWins, "last_wins"}, {Repeat::Append, "append"}}};
// Any stands first, so an argument without a demand on its path has no "exists" member.
constexpr std::array<EnumName<PathKind>, 3> path_kind_names{
    {{PathKind::Any, "any"}, {PathKind::File, "file"}, {PathKind::Folder, "folder"}}};

// An enum by the names of `names`, the first of which is what a missing member reads as.
template <const auto& names>
struct Named {
  using E = decltype(names[0].value);
  // A value missing from the table falls back to the first entry and would be written under that
  // name, so a new enumerator needs its row in the table as well.
  static const EnumName<E>& entry(E value) {
    for (const EnumName<E>& e : names) {
      if (e.value == value) return e;
    }
    return names[0];
  }
  static void write(std::string& out, E value) { out += json_quote(entry(value).name); }
  static void read(FieldReader& r, const Json& j, std::string_view key, const Place& where,
                   E& value) {
    const std::string name = r.text(j, key, where);
    for (const EnumName<E>& e : names) {
      if (e.name == name) {
        value = e.value;
        return;
      }
    }
    // If `text` failed, `name` is empty and the reason is already recorded; only a string that
    // matches no entry is reported here. In both cases the value becomes the first entry.
    if (r.ok()) r.wrong(where, key, "is not one of the known names");
    value = names[0].value;
  }
  // The order of the table matters: its first entry is the value that may be left out. It has to
  // agree with the member's initial value in the item, because an absent later member is skipped
  // and never reaches `read`.
  static bool is_set(E value) { return value != names[0].value; }
  // This is what lets one value raise the document's version. For the type "i64" it gives 2, and
  // the maximum with the fact's `since` of 1 is then 2.
  static std::uint64_t version(E value) { return entry(value).since; }
};

// The number of values: {"min": 1, "max": null}, null for no most.
struct Counts : Plain {
  // No upper limit is written as null rather than as the number behind `unbounded`, which `count`
  // would refuse on the way back.
  static void write(std::string& out, const ValueRange& v) {
    out += "{\"min\": " + std::to_string(v.min) +
           ", \"max\": " + (v.max == ValueRange::unbounded ? "null" : std::to_string(v.max)) + "}";
  }
  // Null is allowed for "max" alone; a null "min" is reported as not being a count. If the member
  // is missing or no object, the error is recorded and `v` stays as it was.
  static void read(FieldReader& r, const Json& j, std::string_view key, const Place& where,
                   ValueRange& v) {
    if (const Json* values = r.object(j, key, where)) {
      const Place in(&where, " ", key);
      v.min = r.count(*values, "min", in, false);
      v.max = r.count(*values, "max", in, true);
    }
  }
  static bool is_set(const ValueRange& v) { return v != ValueRange{}; }
};

// A number range, its bounds as texts: JSON numbers here are whole and not negative.
struct Bounds : Plain {
  // A side without a bound is written as null, so a range with only an upper bound has "min":
  // null. The two open marks are written either way, and `read` demands all four members.
  static void write(std::string& out, const NumberRange& r) {
    out +=
        "{\"min\": " + (r.has_min ? json_quote(detail::number_text(r.min)) : std::string("null")) +
        ", \"min_open\": " + (r.min_open ? "true" : "false") +
        ", \"max\": " + (r.has_max ? json_quote(detail::number_text(r.max)) : std::string("null")) +
        ", \"max_open\": " + (r.max_open ? "true" : "false") + "}";
  }
  static void read(FieldReader& r, const Json& j, std::string_view key, const Place& where,
                   NumberRange& out) {
    if (const Json* range = r.object(j, key, where)) {
      const Place in(&where, " ", key);
      // The first lookup only asks whether there is a bound, the second parses the same text as a
      // number. Null leaves `has_min` false and `min` untouched. A value of a wrong type counts as
      // present, but its error is recorded by then and the number parse adds none.
      out.has_min = r.optional_text(*range, "min", in).has_value();
      if (out.has_min) out.min = r.number(*range, "min", in);
      out.min_open = r.flag(*range, "min_open", in);
      out.has_max = r.optional_text(*range, "max", in).has_value();
      if (out.has_max) out.max = r.number(*range, "max", in);
      out.max_open = r.flag(*range, "max_open", in);
    }
  }
  static bool is_set(const NumberRange& r) { return r.is_bounded(); }
};

// A Choice's words with their helps: [{"word": "a", "help": ""}, ...].
struct Choices : Plain {
  // An empty help is written out as "", not left out, because `read` demands both members of each
  // choice.
  static void write(std::string& out, const std::vector<ManifestChoice>& choices) {
    out += "[";
    for (std::size_t i = 0; i < choices.size(); ++i) {
      if (i != 0) out += ", ";
      out += "{\"word\": " + json_quote(choices[i].word) +
             ", \"help\": " + json_quote(choices[i].help) + "}";
    }
    out += "]";
  }
  static void read(FieldReader& r, const Json& j, std::string_view key, const Place& where,
                   std::vector<ManifestChoice>& out) {
    if (const JsonArray* choices = r.list(j, key, where)) {
      const Place in(&where, " choice");
      for (const Json& choice : *choices) {
        // A braced list is evaluated from left to right, so "word" is read before "help" and its
        // error is the one kept if both are wrong. The place names no particular choice, only that
        // it is one of this argument's.
        out.push_back({r.text(choice, "word", in), r.text(choice, "help", in)});
      }
    }
  }
  static bool is_set(const std::vector<ManifestChoice>& choices) { return !choices.empty(); }
};

// A command's aliases: [{"name": "rm", "visible": true}, ...].
struct Aliases : Plain {
  // Serves commands and options alike. A command's alias is a bare word such as "rm", while an
  // option's keeps its dashes, as in "--old", which is what the comparisons below look for.
  static void write(std::string& out, const std::vector<ManifestAlias>& aliases) {
    out += "[";
    for (std::size_t i = 0; i < aliases.size(); ++i) {
      if (i != 0) out += ", ";
      out += "{\"name\": " + json_quote(aliases[i].name) +
             ", \"visible\": " + (aliases[i].visible ? "true" : "false") + "}";
    }
    out += "]";
  }
  // Appends in document order. A bad entry is added with an empty name or a false mark, and the
  // recorded error then fails the document.
  static void read(FieldReader& r, const Json& j, std::string_view key, const Place& where,
                   std::vector<ManifestAlias>& out) {
    if (const JsonArray* aliases = r.list(j, key, where)) {
      const Place in(&where, " alias");
      for (const Json& alias : *aliases) {
        out.push_back({r.text(alias, "name", in), r.flag(alias, "visible", in)});
      }
    }
  }
  static bool is_set(const std::vector<ManifestAlias>& aliases) { return !aliases.empty(); }
};

// Declared only and never defined: it is used inside `decltype` to get the item type out of a
// pointer to member, so that &A::kind yields ManifestArg.
template <class M, class T>
M item_of(T M::*);

// The codec `Codec` applied to the member `member` of an item.
template <auto member, class Codec>
constexpr auto codec_of() {
  using M = decltype(item_of(member));
  // Ties one codec to one member as four functions on the whole item, so that a table can hold
  // facts with members of different types. The member and the codec are template arguments and
  // nothing is captured, which lets the rows be compile-time constants.
  return FactCodec<M>{[](std::string& out, const M& item) { Codec::write(out, item.*member); },
                      [](FieldReader& r, const Json& j, std::string_view key, const Place& where,
                         M& item) { Codec::read(r, j, key, where, item.*member); },
                      [](const M& item) { return Codec::is_set(item.*member); },
                      [](const M& item) { return Codec::version(item.*member); }};
}

// ---- the rules' comparisons --------------------------------------------------

// Every value `from` accepts, `to` accepts too, and reads the same.
bool widens(ValueType from, ValueType to) {
  // Path takes whatever any other type takes, so a change to it always widens.
  if (from == to || to == ValueType::Path) return true;
  switch (to) {
    case ValueType::Text:
      // Every type but Path widens to Text. Text to Path is a widening and Path to Text is not.
      return from != ValueType::Path;
    case ValueType::U64:
      // Signed types are left out: -1 is an I32 value that U64 refuses.
      return from == ValueType::U32;
    case ValueType::I64:
      // Both 32-bit types fit whole. U64 does not, since its upper half lies beyond the largest
      // I64.
      return from == ValueType::U32 || from == ValueType::I32;
    case ValueType::F64:  // exactly: up to 2^53
      // The 32-bit types stay below 2^53 and keep their exact value as a double. The 64-bit ones
      // can exceed it and would be rounded, so they count as narrowing.
      return from == ValueType::U32 || from == ValueType::I32;
    default:
      // The remaining types accept nothing but themselves. U32 to I32, for example, loses
      // 3000000000.
      return false;
  }
}

// Some number that `before` allows, `after` refuses.
bool narrows(const NumberRange& before, const NumberRange& after) {
  // The lower end tightens in three ways: a bound where there was none, a higher bound, or the
  // same bound turned open. From "at least 0" to "more than 0" is the last case, since 0 itself is
  // now refused.
  const bool lower =
      after.has_min && (!before.has_min || after.min > before.min ||
                        (after.min == before.min && after.min_open && !before.min_open));
  const bool upper =
      after.has_max && (!before.has_max || after.max < before.max ||
                        (after.max == before.max && after.max_open && !before.max_open));
  // One tightened side is enough. Going from 0..10 to 5..20 narrows although the upper end grew,
  // because 3 is no longer allowed.
  return lower || upper;
}

// Some number of values that `before` allows, `after` refuses.
bool fewer_values(ValueRange before, ValueRange after) {
  // No special case is needed for "no most": counts read from a document stay below
  // ValueRange::unbounded, so 1 or more changed to 1 to 3 shows as a lower maximum. From 0..1 to
  // 1..2 the raised minimum alone gives true.
  return after.min > before.min || after.max < before.max;
}

std::string range_shown(const NumberRange& range) {
  // "none" goes without quotes, so it can't be taken for the text of a range.
  return range.is_bounded() ? in_quotes(detail::range_text(range)) : std::string("none");
}

std::string_view path_kind_text(PathKind kind) {
  switch (kind) {
    case PathKind::File:
      return "an existing file";
    case PathKind::Folder:
      return "an existing folder";
    // Any leaves the switch for the return at the end. With no default label, a compiler that
    // warns about unhandled enumerators can point to a kind added later.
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
  // Reached only by a value that is none of the enumerators.
  return "?";
}

std::string shown(const std::optional<std::string>& value) {
  // A missing value reads none and the text "none" reads 'none'; the quotes keep the two apart in
  // a message.
  return value ? in_quotes(*value) : std::string("none");
}

// Gives "2 or more" for a minimum of 2 without a maximum, "1" for 1..1 and "0 to 1" for 0..1.
std::string count_range(ValueRange range) {
  if (range.max == ValueRange::unbounded) return std::to_string(range.min) + " or more";
  if (range.min == range.max) return std::to_string(range.min);
  return std::to_string(range.min) + " to " + std::to_string(range.max);
}

// Whether a choice of one word in both lists has another help in `after`.
bool choice_help_changed(const ManifestArg& before, const ManifestArg& after) {
  // Sorted by word, then help: the helps of one word run from the least to
  // the greatest, and some differs from `help` unless both ends equal it.
  std::vector<std::pair<std::string_view, std::string_view>> helps;
  // The pairs are views into `before.choices`, which outlives this call; no text is copied.
  helps.reserve(before.choices.size());
  for (const ManifestChoice& c : before.choices) helps.emplace_back(c.word, c.help);
  std::sort(helps.begin(), helps.end());
  for (const ManifestChoice& c : after.choices) {
    // The comparison looks at the word alone, so the empty help in the probe plays no part and the
    // range covers every entry with that word.
    const auto [from, to] = std::equal_range(
        helps.begin(), helps.end(), std::pair<std::string_view, std::string_view>{c.word, {}},
        [](const auto& x, const auto& y) { return x.first < y.first; });
    // A word that is only in `after` gives an empty range and is left to the "choices" rule. If a
    // word stands twice before, with helps "x" and "y", any help it has now differs from at least
    // one of them and counts as changed.
    if (from != to && (from->second != c.help || std::prev(to)->second != c.help)) return true;
  }
  return false;
}

// Whether `name` is one of `names`.
bool is_one_of(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Whether `name` (dashes and all) is one of `aliases`.
bool has_alias(const std::vector<ManifestAlias>& aliases, std::string_view name) {
  // An option's aliases are stored with their dashes, so the caller must pass "--out" and not
  // "out".
  return std::any_of(aliases.begin(), aliases.end(),
                     [name](const ManifestAlias& alias) { return alias.name == name; });
}

// A long or short name, `dashes` before it: a new one compatible, a removed
// or renamed one breaking, unless the argument keeps it as an alias.
void names(FactChanges& c, const std::string& before, const std::string& after,
           std::string_view dashes, const ManifestArg& a) {
  if (before == after) return;
  const std::string was = in_quotes(std::string(dashes) + before);
  const std::string now = in_quotes(std::string(dashes) + after);
  // The old name is looked up among the aliases of the new side, dashes included. The test for an
  // empty name keeps an argument that had no such name from being looked up as bare dashes.
  const bool kept = !before.empty() && has_alias(a.aliases, std::string(dashes) + before);
  // The names differ at this point, so an empty old one means that there is a new one, and the
  // other way round in the next branch. Renaming "out" to "output" is breaking, unless "--out" is
  // now an alias; then command lines with the old name still work.
  if (before.empty()) {
    c.compatible(c.name() + ": new name " + now);
  } else if (after.empty()) {
    c.report(kept ? Impact::Compatible : Impact::Breaking,
             c.was() + ": name " + was + (kept ? " now an alias" : " removed"));
  } else if (kept) {
    c.compatible(c.was() + " renamed to " + now + ", the old name kept as an alias");
  } else {
    c.breaking(c.was() + " renamed to " + now);
  }
}

void choices(FactChanges& c, const ManifestArg& b, const ManifestArg& a) {
  // With another type on either side there are no two lists to compare, and the change is reported
  // by the "type" rule.
  if (b.type != ValueType::Choice || a.type != ValueType::Choice) return;
  const auto word = [](const ManifestChoice& choice) -> std::string_view { return choice.word; };
  // Only membership is compared, through an index for each side, so a mere reordering reports
  // nothing. Changed helps are left to the "help" rule.
  const NameIndex before(b.choices, word);
  const NameIndex after(a.choices, word);
  for (const ManifestChoice& choice : b.choices) {
    // A command line that gives the removed word would now be refused, hence breaking; a word that
    // is only added refuses nothing.
    if (!after.has(choice.word))
      c.breaking(c.name() + ": choice " + in_quotes(choice.word) + " removed");
  }
  for (const ManifestChoice& choice : a.choices) {
    if (!before.has(choice.word)) c.compatible(c.name() + ": new choice " + in_quotes(choice.word));
  }
}

// Aliases of a command or an option, its changes starting with `who`: one
// removed breaking, unless it became one of the item's own names (`a_names`);
// one added, shown or hidden compatible, and not reported when it was one of
// the own names (`b_names`): the change of that name says it.
void alias_changes(FactChanges& c, const std::vector<ManifestAlias>& b,
                   const std::vector<ManifestAlias>& a, const std::string& who,
                   std::initializer_list<std::string_view> b_names,
                   std::initializer_list<std::string_view> a_names) {
  const auto name = [](const ManifestAlias& alias) -> std::string_view { return alias.name; };
  const NameIndex before(b, name);
  const NameIndex after(a, name);
  for (const ManifestAlias& alias : b) {
    // `first` gives a position in `a`, which the branch below uses to reach the alias's visible
    // mark. It must be compared with `none` before it is used as an index.
    const std::size_t now = after.first(alias.name);
    if (now == NameIndex::none) {
      // An alias that was promoted to a proper name still works. If "--out" was an alias and is
      // now the long name, nothing is lost and the name's own rule reports the change.
      if (!is_one_of(alias.name, a_names)) {
        c.breaking(who + "alias " + in_quotes(alias.name) + " removed");
      }
    } else if (a[now].visible != alias.visible) {
      c.compatible(who + "alias " + in_quotes(alias.name) +
                   (a[now].visible ? " now shown" : " now hidden"));
    }
  }
  for (const ManifestAlias& alias : a) {
    // The reverse case: when "--out" is renamed to "--output" and kept as an alias, it looks new
    // in this list, but the rename has been reported with the remark that the old name was kept.
    if (!is_one_of(alias.name, b_names) && !before.has(alias.name)) {
      c.compatible(who + "new alias " + in_quotes(alias.name));
    }
  }
}

void aliases(FactChanges& c, const ManifestCommand& b, const ManifestCommand& a) {
  // `who` is empty because a command's changes name no item, so a message reads "alias 'rm'
  // removed". The command's name on each side stands in the place of an option's long and short
  // names.
  alias_changes(c, b.aliases, a.aliases, {}, {b.name}, {a.name});
}

// An appending or counting action on one side: its repeats against the
// other side's policy (the "repeat" row compares two policies). Appending
// and a policy that appends read a repeated option alike.
void repeats_by_action(FactChanges& c, const ManifestArg& b, const ManifestArg& a) {
  // Works through the sides by whether their action is repeatable. If neither is, nothing is
  // reported here and the "repeat" rule compares the two policies.
  const bool counts_b = b.action == Action::Count;
  const bool counts_a = a.action == Action::Count;
  // Reports only when exactly one side counts: the program then gets a number where it had values,
  // or the reverse, even if the same command lines are accepted.
  const auto counting = [&] {
    if (counts_b != counts_a) {
      c.breaking(c.name() +
                 (counts_a ? " now counts its occurrences" : " no longer counts its occurrences"));
    }
  };
  // Repeats are accepted before and after, so the only difference left is between appending and
  // counting.
  if (is_repeatable(b.action) && is_repeatable(a.action)) {
    counting();
  } else if (is_repeatable(b.action) && !is_repeatable(a.action)) {
    // The new action doesn't gather repeats itself, so the new policy decides what happens to a
    // second occurrence. An appending option that becomes a plain one with Refuse breaks lines
    // that gave it twice.
    if (a.repeat == Repeat::Refuse) {
      c.breaking(c.name() + " may no longer be repeated");
    } else if (a.repeat == Repeat::LastWins) {
      c.breaking(c.name() + ": a repeat now replaces the values before");
    } else {
      // The new policy appends, which keeps the values just as an appending action does. Only the
      // loss of counting is left to report.
      counting();
    }
  } else if (is_repeatable(a.action) && !is_repeatable(b.action)) {
    // Mirrors the branch above with the old policy. Coming from Refuse is compatible, as no line
    // with a repeat was accepted before; coming from LastWins is breaking, because a line with two
    // values used to read as the last one.
    if (b.repeat == Repeat::Refuse) {
      c.compatible(c.name() + " may now be repeated");
    } else if (b.repeat == Repeat::LastWins) {
      c.breaking(c.name() + ": a repeat now keeps the values before");
    } else {
      counting();
    }
  }
}

// Relations to other arguments, one id at a time: one added may refuse a
// line that was read; one removed refuses none.
void relation(FactChanges& c, const std::vector<std::string>& b, const std::vector<std::string>& a,
              std::string_view what) {
  // A plain search is enough and the order of the ids is ignored, so ["a", "b"] against ["b", "a"]
  // reports nothing.
  const auto has = [](const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  // Removed ids are reported before added ones. From ["a"] to ["b"] this gives a compatible change
  // for 'a', then a breaking one for 'b'.
  for (const std::string& id : b) {
    if (!has(a, id)) c.compatible(c.name() + ": no longer " + std::string(what) + in_quotes(id));
  }
  for (const std::string& id : a) {
    if (!has(b, id)) c.breaking(c.name() + ": now " + std::string(what) + in_quotes(id));
  }
}

using A = ManifestArg;
using C = ManifestCommand;
constexpr Impact breaking = Impact::Breaking;
constexpr Impact compatible = Impact::Compatible;

// An argument's facts, in the order of its line in the document.
//
// A new fact is one row here and its member in ManifestArg (and a line in
// the prose lists that the manifest test holds to these rows). Give it:
// - a key for its member; `since` the format version that brings it
//   (manifest_version, raised by one for the first fact of a release): a
//   later fact than version 1's is a member only of the lines that have it
//   set, so documents without it keep their version and bytes;
// - `of`, how it is taken from the tree (rows above it are taken already);
// - a codec (Bool, Text, Name, Names, OptionalText, Named<names>, Counts,
//   Bounds, Choices), or a new one beside them for a new shape of value;
// - `report`, the next free number, so that its changes are reported after
//   the others of the argument, and its rule: FactChanges::switched for a
//   mark, or a lambda that says what makes a change breaking.
constexpr std::array<ArgFact, 28> arg_table{{
    {.key = "kind",
     .words = "kind",
     .since = 1,
     .of =
         [](const Arg& t, A& m) {
           // Positional is tested first, so whether an argument takes a value only separates
           // options from flags. This row has to stay ahead of the others that read `m.kind`:
           // `arg_of` runs the rows in table order on one and the same item.
           m.kind = t.is_positional()  ? ArgKind::Positional
                    : !t.takes_value() ? ArgKind::Flag
                                       : ArgKind::Option;
         },
     .codec = codec_of<&A::kind, Named<arg_kind_names>>(),
     .report = 0,
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           // A change of kind breaks in either direction, since the argument is then written
           // differently on the command line.
           if (b.kind == a.kind) return;
           c.breaking(c.was() + " turned " + std::string(arg_kind_text(a.kind)));
           c.stop();
         }},
    {.key = "long",
     .words = "name",
     .since = 1,
     .of = [](const Arg& t, A& m) { m.long_name = t.long_name(); },
     .codec = codec_of<&A::long_name, Name>(),
     .report = 1,
     .compare = [](FactChanges& c, const A& b,
                   const A& a) { names(c, b.long_name, a.long_name, "--", a); }},
    {.key = "short",
     .words = "name",
     .since = 1,
     .of =
         [](const Arg& t, A& m) {
           // A short name of 0 means none. Without the test the member would be a string of one
           // zero byte, which isn't empty and would be written as a name.
           if (t.short_name() != 0) m.short_name = std::string{t.short_name()};
         },
     .codec = codec_of<&A::short_name, Name>(),
     .report = 2,
     .compare = [](FactChanges& c, const A& b,
                   const A& a) { names(c, b.short_name, a.short_name, "-", a); }},
    {.key = "value_name",
     .words = "value name",
     .since = 1,
     .of = [](const Arg& t, A& m) { m.value_name = t.value_name(); },
     .codec = codec_of<&A::value_name, Text>(),
     .report = 16,
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           // Compatible, since a value name is what an argument's value is called in texts and is
           // not typed by the user.
           if (b.value_name != a.value_name) {
             c.compatible(c.name() + ": value name changed from " + in_quotes(b.value_name));
           }
         }},
    {.key = "type",
     .words = "value type",
     .since = 1,
     .of = [](const Arg& t, A& m) { m.type = detail::stored_type(t); },
     .codec = codec_of<&A::type, Named<value_type_names>>(),
     .report = 3,
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           // A flag reads no value, so a change of its stored type affects no command line.
           if (b.kind == ArgKind::Flag || b.type == a.type) return;
           const std::string change = std::string(detail::type_name(b.type)) + " to " +
                                      std::string(detail::type_name(a.type));
           // Whatever isn't a proven widening is reported as narrowed, also when neither type
           // contains the other, as with u64 to i64.
           if (widens(b.type, a.type)) {
             c.compatible(c.name() + ": value type widened from " + change);
           } else {
             c.breaking(c.name() + ": value type narrowed from " + change);
           }
         }},
    {.key = "action",
     .words = "action",
     .since = 1,
     .of = [](const Arg& t, A& m) { m.action = t.action(); },
     .codec = codec_of<&A::action, Named<action_names>>(),
     .report = 7,
     .compare = repeats_by_action},
    {.key = "required",
     .words = "required",
     .since = 1,
     .of = [](const Arg& t, A& m) { m.required = t.is_required(); },
     .codec = codec_of<&A::required, Bool>(),
     .report = 4,
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           // Turned on, it refuses lines that leave the argument out; turned off, it refuses none.
           c.switched(b.required, a.required, breaking, " now required", compatible,
                      " no longer required");
         }},
    {.key = "default",
     .words = "default",
     .since = 1,
     .of =
         [](const Arg& t, A& m) {
           // Set only when there is a default, so that an empty default and no default remain
           // different.
           if (t.has_default()) m.default_value = std::string(t.default_value());
         },
     .codec = codec_of<&A::default_value, OptionalText>(),
     .report = 5,
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           // Adding, removing and altering a default all break: a command line that leaves the
           // argument out reads differently afterwards. An added one shows as "from none to 'x'".
           if (b.default_value != a.default_value) {
             c.breaking(c.name() + ": default changed from " + shown(b.default_value) + " to " +
                        shown(a.default_value));
           }
         }},
    {.key = "values",
     .words = "number of values",
     .since = 1,
     .of = [](const Arg& t, A& m) { m.values = t.values(); },
     .codec = codec_of<&A::values, Counts>(),
     .report = 6,
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           if (b.values == a.values) return;
           const std::string change = count_range(b.values) + " to " + count_range(a.values);
           // An option's optional value is never the next word; any other
           // value it takes is.
           const bool optional_b = b.values == ValueRange::between(0, 1);
           // Exactly 0..1 is the optional form. A range such as 0..3 also allows no value, but it
           // does take the next word.
           const bool optional_a = a.values == ValueRange::between(0, 1);
           // Has to come before the general comparison, which would call 1..1 to 0..1 a widening.
           // In "--color red" the word red used to be the value, and now it is a word of its own.
           // The ranges differ here, so the old one was not 0..1.
           if (b.kind == ArgKind::Option && optional_a) {
             c.breaking(c.name() + ": value now optional, never the next word");
           } else if (b.kind == ArgKind::Option && optional_b &&
                      !fewer_values(b.values, a.values)) {
             // For example 0..1 to 0..3: no count is lost, yet a word after the option that was
             // separate is now its value. A change from 0..1 to 1..1 raises the minimum and goes
             // to the narrowed branch below instead.
             c.breaking(c.name() + ": value no longer optional, the next word taken");
           } else if (fewer_values(b.values, a.values)) {
             c.breaking(c.name() + ": number of values narrowed from " + change);
           } else {
             // Every count allowed before is still allowed, as from 1..1 to 1..3. A positional
             // going from 1..1 to 0..1 ends here too, since the two branches about the next word
             // are for options.
             c.compatible(c.name() + ": number of values widened from " + change);
           }
         }},
    {.key = "trailing",
     .words = "trailing",
     .since = 1,
     .of = [](const Arg& t, A& m) { m.trailing = t.is_trailing(); },
     .codec = codec_of<&A::trailing, Bool>(),
     .report = 15,
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           // Breaking both ways: words after the argument that were read as options become its
           // values, or the reverse, so an unchanged line means something else.
           c.switched(b.trailing, a.trailing, breaking, ": now takes every remaining word",
                      breaking, ": no longer takes every remaining word");
         }},
    {.key = "help",
     .words = "help",
     .since = 1,
     .of = [](const Arg& t, A& m) { m.help = t.help(); },
     .codec = codec_of<&A::help, Text>(),
     .report = 17,
     // Every help text of the argument: its own, its long one, its choices'.
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           // One report covers all three kinds of text, however many of them changed; that is why
           // the "long_help" row has no comparison of its own.
           if (b.help != a.help || b.long_help != a.long_help || choice_help_changed(b, a)) {
             c.compatible(c.name() + ": help changed");
           }
         }},
    {.key = "long_help",
     .words = "help",
     .since = 1,
     .of =
         [](const Arg& t, A& m) {
           if (t.long_help()) m.long_help = std::string(*t.long_help());
         },
     .codec = codec_of<&A::long_help, OptionalText>(),
     .report = 18,
     .compare = nullptr},  // with "help"
    {.key = "choices",
     .words = "choice",
     .since = 2,
     .of =
         [](const Arg& t, A& m) {
           // Relies on the "type" row, which has filled `m.type` by now. For any other type the
           // list stays empty and the member is left out.
           if (m.type != ValueType::Choice) return;
           for (const Choice& choice : t.choices()) {
             m.choices.push_back({std::string(choice.word), std::string(choice.help)});
           }
         },
     .codec = codec_of<&A::choices, Choices>(),
     .report = 8,
     .compare = choices},
    // What the matcher does not apply is not part of the grammar: a flag's
    // range, path kind, check and setting; a positional's heading.
    {.key = "range",
     .words = "range",
     .since = 2,
     .of =
         [](const Arg& t, A& m) {
           // Needs the "kind" and "type" rows to have run. A range given to a flag or a text
           // argument never gets into the item, so changing it is no change of the manifest.
           if (m.kind != ArgKind::Flag && detail::is_number(m.type)) m.range = t.range();
         },
     .codec = codec_of<&A::range, Bounds>(),
     .report = 9,
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           if (b.range == a.range) return;
           const std::string change = range_shown(b.range) + " to " + range_shown(a.range);
           // A range that differs and refuses nothing it allowed can only have widened. An
           // argument that stops being a number loses its range and is reported as widened to
           // none, beside the change of its type.
           if (narrows(b.range, a.range)) {
             c.breaking(c.name() + ": range narrowed from " + change);
           } else {
             c.compatible(c.name() + ": range widened from " + change);
           }
         }},
    {.key = "exists",
     .words = "path",
     .since = 2,
     .of =
         [](const Arg& t, A& m) {
           // Also built on the rows above: only a path that takes a value keeps its demand; the
           // rest keep the initial value.
           if (m.kind != ArgKind::Flag && m.type == ValueType::Path) m.path_kind = t.path_kind();
         },
     .codec = codec_of<&A::path_kind, Named<path_kind_names>>(),
     .report = 10,
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           if (b.path_kind == a.path_kind) return;
           // Any new demand breaks, including a switch from file to folder. Only dropping the
           // demand altogether is compatible.
           if (a.path_kind != PathKind::Any) {
             c.breaking(c.name() + ": now must be " + std::string(path_kind_text(a.path_kind)));
           } else {
             c.compatible(c.name() + ": no longer must be " +
                          std::string(path_kind_text(b.path_kind)));
           }
         }},
    {.key = "own_check",
     .words = "own check",
     .since = 2,
     .of =
         [](const Arg& t, A& m) {
           // Records just whether there is a check, not which one. A check replaced by another
           // leaves the manifest unchanged, and no rule here can report it.
           m.own_check = m.kind != ArgKind::Flag && t.check().kind() != ValueCheck::Kind::None;
         },
     .codec = codec_of<&A::own_check, Bool>(),
     .report = 11,
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           c.switched(b.own_check, a.own_check, breaking, ": now checked by the program",
                      compatible, ": no longer checked by the program");
         }},
    {.key = "env",
     .words = "environment setting",
     .since = 2,
     .of =
         [](const Arg& t, A& m) {
           // An empty setting name means none and stays null, as does one on a flag.
           if (!t.env().empty() && m.kind != ArgKind::Flag) m.env = std::string(t.env());
         },
     .codec = codec_of<&A::env, OptionalText>(),
     .report = 12,
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           if (b.env == a.env) return;
           // The two differ, so when one is missing the other is there, and in the last branch
           // both are: each dereference below relies on that.
           if (!b.env) {
             c.compatible(c.name() + ": new environment setting " + in_quotes(*a.env));
           } else if (!a.env) {
             c.breaking(c.name() + ": environment setting " + in_quotes(*b.env) + " removed");
           } else {
             // A rename breaks just as a removal does, because a value set under the old name is
             // no longer picked up.
             c.breaking(c.name() + ": environment setting " + in_quotes(*b.env) + " renamed to " +
                        in_quotes(*a.env));
           }
         }},
    {.key = "negatable",
     .words = "negation",
     .since = 2,
     .of = [](const Arg& t, A& m) { m.negatable = t.is_negatable(); },
     .codec = codec_of<&A::negatable, Bool>(),
     .report = 13,
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           if (b.negatable == a.negatable) return;
           // The negation's name is formed from the long name of the side that has it: the new one
           // when it was added, the old one when it was removed. If both sides are negatable and
           // the long name changed, only the rule for "long" reports it.
           if (a.negatable) {
             c.compatible(c.name() + ": new name " + in_quotes(negation_name(a.long_name)));
           } else {
             c.breaking(c.name() + ": name " + in_quotes(negation_name(b.long_name)) + " removed");
           }
         }},
    {.key = "heading",
     .words = "heading",
     .since = 2,
     .of =
         [](const Arg& t, A& m) {
           // An empty heading means none and remains null, so the member is left out.
           if (!t.help_heading().empty() && m.kind != ArgKind::Positional) {
             m.heading = std::string(t.help_heading());
           }
         },
     .codec = codec_of<&A::heading, OptionalText>(),
     .report = 14,
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           if (b.heading != a.heading) c.compatible(c.name() + ": heading changed");
         }},
    {.key = "hyphen_values",
     .words = "hyphen values",
     .since = 3,
     .of = [](const Arg& t, A& m) { m.hyphen_values = t.allows_hyphen_values(); },
     .codec = codec_of<&A::hyphen_values, Bool>(),
     .report = 19,
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           // Turning it off breaks a line that gives a value such as -5; turning it on only lets
           // more values through.
           c.switched(b.hyphen_values, a.hyphen_values, compatible,
                      ": now takes values that begin with '-'", breaking,
                      ": no longer takes values that begin with '-'");
         }},
    {.key = "delimiter",
     .words = "delimiter",
     .since = 3,
     .of =
         [](const Arg& t, A& m) {
           // As with the short name, 0 means none, and the test keeps a zero byte from being
           // stored as a delimiter.
           if (t.value_delimiter() != 0 && m.kind != ArgKind::Flag) {
             m.delimiter = std::string{t.value_delimiter()};
           }
         },
     .codec = codec_of<&A::delimiter, Name>(),
     .report = 20,
     // A word that read as one value reads as several, or the reverse.
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           if (b.delimiter == a.delimiter) return;
           // Each of the three cases breaks. With ',' added, the word "a,b" turns from one value
           // into two; with ',' replaced by ';' it turns from two into one.
           if (b.delimiter.empty()) {
             c.breaking(c.name() + ": values now separated by " + in_quotes(a.delimiter));
           } else if (a.delimiter.empty()) {
             c.breaking(c.name() + ": values no longer separated by " + in_quotes(b.delimiter));
           } else {
             c.breaking(c.name() + ": delimiter changed from " + in_quotes(b.delimiter) + " to " +
                        in_quotes(a.delimiter));
           }
         }},
    {.key = "hidden",
     .words = "hidden",
     .since = 3,
     .of = [](const Arg& t, A& m) { m.hidden = t.is_hidden(); },
     .codec = codec_of<&A::hidden, Bool>(),
     .report = 22,
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           // Compatible in both directions: the mark is treated as a matter of what is listed, not
           // of what is accepted.
           c.switched(b.hidden, a.hidden, compatible, ": now hidden", compatible,
                      ": no longer hidden");
         }},
    {.key = "aliases",
     .words = "alias",
     .since = 3,
     .of =
         [](const Arg& t, A& m) {
           if (m.kind == ArgKind::Positional) return;
           for (const ArgAlias& alias : t.aliases()) {
             m.aliases.push_back({std::string(alias.name), alias.visible});
           }
         },
     .codec = codec_of<&A::aliases, Aliases>(),
     .report = 23,
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           if (b.aliases == a.aliases) return;
           // A missing name has to stay empty. With the dashes added regardless, it would become
           // "--" or "-" and could match an alias by accident.
           const auto own = [](std::string_view dashes, const std::string& name) {
             return name.empty() ? std::string() : std::string(dashes) + name;
           };
           // These are named variables because the lists passed below hold only views of them,
           // which have to remain valid throughout the call.
           const std::string b_long = own("--", b.long_name), b_short = own("-", b.short_name);
           const std::string a_long = own("--", a.long_name), a_short = own("-", a.short_name);
           alias_changes(c, b.aliases, a.aliases, c.name() + ": ", {b_long, b_short},
                         {a_long, a_short});
         }},
    // What an appending or counting action and a negation imply is theirs.
    {.key = "repeat",
     .words = "repeat",
     .since = 3,
     .of =
         [](const Arg& t, A& m) {
           // Uses `m.kind`, `m.action` and `m.negatable`, so this row has to stay below those
           // three.
           if (m.kind != ArgKind::Positional && !is_repeatable(m.action) && !m.negatable) {
             m.repeat = t.repeat();
           }
         },
     .codec = codec_of<&A::repeat, Named<repeat_names>>(),
     .report = 21,
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           // When either action is repeatable, `repeats_by_action` has covered the change under
           // "action"; reporting it here as well would say it twice.
           if (b.repeat == a.repeat || is_repeatable(b.action) || is_repeatable(a.action)) return;
           // Refusing breaks lines with a repeat, and leaving Refuse behind breaks none. Between
           // LastWins and Append both directions break: for the values a and b, one reads b and
           // the other reads both.
           if (a.repeat == Repeat::Refuse) {
             c.breaking(c.name() + " may no longer be repeated");
           } else if (b.repeat == Repeat::Refuse) {
             c.compatible(c.name() + (a.repeat == Repeat::LastWins
                                          ? " may now be repeated, the last one winning"
                                          : " may now be repeated, every value kept"));
           } else {
             c.breaking(c.name() + (a.repeat == Repeat::LastWins
                                        ? ": a repeat now replaces the values before"
                                        : ": a repeat now keeps the values before"));
           }
         }},
    {.key = "global",
     .words = "global mark",
     .since = 3,
     .of = [](const Arg& t, A& m) { m.global = t.is_global() && m.kind != ArgKind::Positional; },
     .codec = codec_of<&A::global, Bool>(),
     .report = 24,
     // Made local, the subcommands beneath no longer accept it.
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           c.switched(b.global, a.global, compatible, ": now global", breaking,
                      ": no longer global");
         }},
    {.key = "requires",
     .words = "requires",
     .since = 3,
     .of = [](const Arg& t,
              A& m) { m.requires_arg.assign(t.required_args().begin(), t.required_args().end()); },
     .codec = codec_of<&A::requires_arg, Names>(),
     .report = 25,
     // A line that was read may now miss the argument required.
     .compare = [](FactChanges& c, const A& b,
                   const A& a) { relation(c, b.requires_arg, a.requires_arg, "requires "); }},
    {.key = "conflicts_with",
     .words = "conflicts with",
     .since = 3,
     .of =
         [](const Arg& t, A& m) {
           m.conflicts_with.assign(t.conflicting_args().begin(), t.conflicting_args().end());
         },
     .codec = codec_of<&A::conflicts_with, Names>(),
     .report = 26,
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           relation(c, b.conflicts_with, a.conflicts_with, "conflicts with ");
         }},
    // Given bare, an option without one read no value: one added changes
    // what that command line means, as a default added does.
    {.key = "bare",
     .words = "bare value",
     .since = 3,
     .of =
         [](const Arg& t, A& m) {
           // Kept only where it can take effect: an option that may stand without a value. With a
           // minimum of 1 the bare form isn't accepted, so the value stays out of the manifest.
           if (t.has_bare_value() && m.kind == ArgKind::Option && t.values().min == 0) {
             m.bare_value = std::string(t.bare_value());
           }
         },
     .codec = codec_of<&A::bare_value, OptionalText>(),
     .report = 27,
     .compare =
         [](FactChanges& c, const A& b, const A& a) {
           // Adding and removing count alike, and the message shows none for the side without a
           // bare value.
           if (b.bare_value != a.bare_value) {
             c.breaking(c.name() + ": bare value changed from " + shown(b.bare_value) + " to " +
                        shown(a.bare_value));
           }
         }},
}};

// A command's facts, in the order of its object in the document, after its
// name and before its groups, arguments and subcommands. A new fact is a
// row as for an argument (above); a command's changes name no item.
constexpr std::array<CommandFact, 9> command_table{{
    {.key = "about",
     .words = "about",
     .since = 1,
     .of = [](const Command& t, C& m) { m.about = t.about(); },
     .codec = codec_of<&C::about, Text>(),
     .report = 2,
     .compare =
         [](FactChanges& c, const C& b, const C& a) {
           // Covers the short and the long text in a single report, so the "long_about" row needs
           // no comparison.
           if (b.about != a.about || b.long_about != a.long_about)
             c.compatible("about text changed");
         }},
    {.key = "long_about",
     .words = "about",
     .since = 1,
     .of =
         [](const Command& t, C& m) {
           if (t.long_about()) m.long_about = std::string(*t.long_about());
         },
     .codec = codec_of<&C::long_about, OptionalText>(),
     .report = 3,
     .compare = nullptr},  // with "about"
    {.key = "version",
     .words = "version",
     .since = 1,
     .of =
         [](const Command& t, C& m) {
           if (t.has_version()) m.version = std::string(t.version());
         },
     .codec = codec_of<&C::version, OptionalText>(),
     .report = 4,
     .compare =
         [](FactChanges& c, const C& b, const C& a) {
           // At most one of the three cases applies, and none does when neither side has a
           // version. Removing it takes away '--version', which a script may call; another version
           // text alone changes nothing that is accepted.
           if (b.version && !a.version) c.breaking("'--version' removed");
           if (!b.version && a.version) c.compatible("'--version' added");
           if (b.version && a.version && *b.version != *a.version) {
             c.compatible("version changed from " + in_quotes(*b.version) + " to " +
                          in_quotes(*a.version));
           }
         }},
    {.key = "hidden",
     .words = "hidden",
     .since = 1,
     .of = [](const Command& t, C& m) { m.hidden = t.is_hidden(); },
     .codec = codec_of<&C::hidden, Bool>(),
     .report = 1,
     .compare =
         [](FactChanges& c, const C& b, const C& a) {
           c.switched(b.hidden, a.hidden, compatible, "now hidden", compatible, "no longer hidden");
         }},
    {.key = "aliases",
     .words = "alias",
     .since = 1,
     .of =
         [](const Command& t, C& m) {
           for (const Alias& alias : t.aliases())
             m.aliases.push_back({std::string(alias.name), alias.visible});
         },
     .codec = codec_of<&C::aliases, Aliases>(),
     .report = 0,
     .compare = aliases},
    {.key = "subcommand_required",
     .words = "subcommand",
     .since = 1,
     .of = [](const Command& t, C& m) { m.subcommand_required = t.is_subcommand_required(); },
     .codec = codec_of<&C::subcommand_required, Bool>(),
     .report = 5,
     .compare =
         [](FactChanges& c, const C& b, const C& a) {
           // Once required, a line that names the command alone is refused; dropping the demand
           // refuses nothing.
           c.switched(b.subcommand_required, a.subcommand_required, breaking,
                      "a subcommand is now required", compatible,
                      "a subcommand is no longer required");
         }},
    {.key = "help_when_bare",
     .words = "bare command line",
     .since = 1,
     .of = [](const Command& t, C& m) { m.help_when_bare = t.is_arg_required_else_help(); },
     .codec = codec_of<&C::help_when_bare, Bool>(),
     .report = 6,
     .compare =
         [](FactChanges& c, const C& b, const C& a) {
           // Turned on, a line without arguments that used to run the command now gets help
           // instead, hence breaking.
           c.switched(b.help_when_bare, a.help_when_bare, breaking,
                      "a bare command line now answers with help", compatible,
                      "a bare command line no longer answers with help");
         }},
    {.key = "footer",
     .words = "footer",
     .since = 3,
     .of = [](const Command& t, C& m) { m.footer = t.footer(); },
     .codec = codec_of<&C::footer, Text>(),
     .report = 7,
     .compare =
         [](FactChanges& c, const C& b, const C& a) {
           if (b.footer != a.footer) c.compatible("footer changed");
         }},
    {.key = "pass_through",
     .words = "pass-through",
     .since = 3,
     .of = [](const Command& t, C& m) { m.pass_through = t.has_external_subcommands(); },
     .codec = codec_of<&C::pass_through, Bool>(),
     .report = 8,
     // Off, an unknown subcommand word that was the program's fails.
     .compare =
         [](FactChanges& c, const C& b, const C& a) {
           c.switched(b.pass_through, a.pass_through, compatible,
                      "unknown subcommands now pass through", breaking,
                      "unknown subcommands no longer pass through");
         }},
}};

// Each `report` number once, so that the order of changes is decided.
template <class Table>
constexpr bool reports_once(const Table& table) {
  // Compares each pair once, which is 378 comparisons for the 28 argument rows, all at compile
  // time. Gaps between the numbers are allowed, and the numbers need not follow the order of the
  // rows: "value_name" is the fourth row and has 16.
  for (std::size_t i = 0; i < table.size(); ++i) {
    for (std::size_t j = i + 1; j < table.size(); ++j) {
      if (table[i].report == table[j].report) return false;
    }
  }
  return true;
}
// A number used twice stops the build here. The sizes of the tables are spelled out in their
// types, so a new row also needs its table's size raised.
static_assert(reports_once(arg_table) && reports_once(command_table));

}  // namespace

// A view of a constant table, valid for the whole run. The order of the rows matters twice: it is
// the order of the members in the document, and the order in which `of` fills an item, where later
// rows read what earlier ones stored.
std::span<const ArgFact> arg_facts() noexcept {
  return arg_table;
}

// The same for commands. The manifest's code walks this one table to fill, write, read and version
// a command, so a new row takes part in all four without further code there.
std::span<const CommandFact> command_facts() noexcept {
  return command_table;
}

}  // namespace cli_parse::cmdline::detail
