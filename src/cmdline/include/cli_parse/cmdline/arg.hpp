#pragma once
// One argument of a command: a positional, an option (`--long`, `-s`) or a
// flag. Built with a fluent chain; every text, and the list of choices, is a
// view the caller keeps alive for as long as the command, its matches and its
// errors live (static literals in practice), so building an argument never
// allocates.
//
// An argument may be bound to a variable of the program's own (bind): its
// value type then comes from the variable's type (bind.hpp), and a parse that
// succeeds writes the variable once every word is matched; a parse that fails,
// or answers a help or version request, writes nothing. Binding keeps the
// argument what it is, an argument of its value type: its values can still be
// read by id from the matches.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "cli_parse/cmdline/bind.hpp"

namespace cli_parse::cmdline {

// How a value is read, checked and stored.
enum class ValueType : std::uint8_t {
  Text,    // valid UTF-8, taken as std::string
  Path,    // any bytes, taken as std::filesystem::path
  Bool,    // "true"/"false" (a set-true flag stores true), taken as bool
  U32,     // decimal 0..4294967295, taken as std::uint32_t
  U64,     // decimal 0..18446744073709551615, taken as std::uint64_t
  I32,     // decimal with an optional leading '-', -2147483648..2147483647, taken as std::int32_t
  I64,     // the same, -9223372036854775808..9223372036854775807, taken as std::int64_t
  F64,     // what std::from_chars reads as a finite number, the whole word; taken as double
  Choice,  // one of the argument's choices, matched exactly; taken as std::string (the word) or
           // as an enum (its position in the list)
};

namespace detail {

// The value type a variable's element type T takes (bind.hpp lists them).
template <class T>
constexpr ValueType value_type_of() noexcept {
  if constexpr (std::is_same_v<T, std::filesystem::path>) {
    return ValueType::Path;
  } else if constexpr (std::is_same_v<T, bool>) {
    return ValueType::Bool;
  } else if constexpr (std::is_enum_v<T>) {
    return ValueType::Choice;
  } else if constexpr (std::is_floating_point_v<T>) {
    return ValueType::F64;
  } else if constexpr (BoundInteger<T>) {
    constexpr bool wide = sizeof(T) > sizeof(std::uint32_t);
    if constexpr (std::is_signed_v<T>) return wide ? ValueType::I64 : ValueType::I32;
    return wide ? ValueType::U64 : ValueType::U32;
  } else {
    return ValueType::Text;
  }
}

}  // namespace detail

// What an occurrence does.
enum class Action : std::uint8_t {
  Set,      // stores one value; a second occurrence is an error
  Append,   // appends every value, in command-line order
  SetTrue,  // takes no value; present reads true, absent false
  Count,    // takes no value; reads how often it was given (std::uint64_t, 0 when absent)
};

// Whether an argument of the action may be given more than once: appended
// values or a count.
constexpr bool is_repeatable(Action action) noexcept {
  return action == Action::Append || action == Action::Count;
}

// What a further occurrence of an option does. Appending and counting
// arguments always take every occurrence; for the others the argument's own
// policy holds, else its command's (Command::repeat_default).
enum class Repeat : std::uint8_t {
  Refuse,    // a second occurrence is an error
  LastWins,  // each occurrence replaces the values of the one before
  Append,    // every occurrence adds its values, in command-line order
};

// Bounds on the number of values one occurrence takes.
struct ValueRange {
  static constexpr std::uint32_t unbounded = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t min = 1;
  std::uint32_t max = 1;

  static constexpr ValueRange exactly(std::uint32_t n) { return {n, n}; }
  static constexpr ValueRange at_least(std::uint32_t n) { return {n, unbounded}; }
  static constexpr ValueRange between(std::uint32_t lo, std::uint32_t hi) { return {lo, hi}; }

  friend constexpr bool operator==(const ValueRange&, const ValueRange&) = default;
};

// One word a Choice argument accepts, with what it means (may be empty).
struct Choice {
  std::string_view word;
  std::string_view help = {};

  friend constexpr bool operator==(const Choice&, const Choice&) = default;
};

// Bounds on a number value: each end is included unless it is open; an end
// that is not set is the type's own limit. Bounds are doubles, so a whole
// number compares exactly with a bound of up to 2^53 in size (find_defects,
// defects.hpp, reports a bound of a whole number type that is larger or not
// whole).
struct NumberRange {
  double min = 0;
  double max = 0;
  bool has_min = false;
  bool min_open = false;  // "more than min"
  bool has_max = false;
  bool max_open = false;  // "less than max"

  constexpr bool is_bounded() const noexcept { return has_min || has_max; }
  // Both ends set and included: "from min to max".
  constexpr bool is_closed() const noexcept { return has_min && has_max && !min_open && !max_open; }
  friend constexpr bool operator==(const NumberRange&, const NumberRange&) = default;
};

// Another name an option answers to, spelled as it is typed: "--silent" or
// "-s". A visible one is shown after the option's own names wherever they are
// (help, man page, reference, completion); a hidden one is only accepted.
struct ArgAlias {
  std::string_view name;
  bool visible = false;

  constexpr bool is_long() const noexcept { return name.size() > 2 && name.starts_with("--"); }
  constexpr bool is_short() const noexcept {
    return name.size() == 2 && name[0] == '-' && name[1] != '-';
  }
  // The name without its dashes: "silent", "s".
  constexpr std::string_view bare() const noexcept {
    return name.substr(is_long() ? 2 : std::min<std::size_t>(name.size(), 1));
  }
  friend constexpr bool operator==(const ArgAlias&, const ArgAlias&) = default;
};

// Where a path value must lead to exist, checked when the value is taken.
enum class PathKind : std::uint8_t { Any, File, Folder };

// A check of the program's own on a converted value: it returns the reason
// the value is refused, or an empty text when the value is accepted. Plain
// functions only (trees carry no state), one per kind of value:
using TextCheck = std::string (*)(std::string_view value);   // Text, Path (its bytes), Choice
using SignedCheck = std::string (*)(std::int64_t value);     // I32, I64
using UnsignedCheck = std::string (*)(std::uint64_t value);  // U32, U64
using FloatCheck = std::string (*)(double value);            // F64

// One of those checks, or none.
class ValueCheck {
 public:
  enum class Kind : std::uint8_t { None, Text, Signed, Unsigned, Float };

  constexpr ValueCheck() noexcept : text_(nullptr) {}
  constexpr ValueCheck(TextCheck f) noexcept : kind_(Kind::Text), text_(f) {}              // NOLINT
  constexpr ValueCheck(SignedCheck f) noexcept : kind_(Kind::Signed), signed_(f) {}        // NOLINT
  constexpr ValueCheck(UnsignedCheck f) noexcept : kind_(Kind::Unsigned), unsigned_(f) {}  // NOLINT
  constexpr ValueCheck(FloatCheck f) noexcept : kind_(Kind::Float), float_(f) {}           // NOLINT

  constexpr Kind kind() const noexcept { return kind_; }
  // The function of that kind; precondition: kind() says so.
  constexpr TextCheck text() const noexcept { return text_; }
  constexpr SignedCheck signed_check() const noexcept { return signed_; }
  constexpr UnsignedCheck unsigned_check() const noexcept { return unsigned_; }
  constexpr FloatCheck float_check() const noexcept { return float_; }

 private:
  Kind kind_ = Kind::None;
  union {
    TextCheck text_;
    SignedCheck signed_;
    UnsignedCheck unsigned_;
    FloatCheck float_;
  };
};

// What a bound argument's variable holds, for the tree's check (defects.hpp).
struct BoundVariable {
  enum class Element : std::uint8_t { Other, Text, Bool, Integer };
  ValueType type = ValueType::Text;  // the value type the variable takes
  Element element = Element::Other;
  bool list = false;  // a std::vector, which holds every value
};

namespace detail {

// The facts of an argument that most arguments never set. They live apart
// from the rest, allocated only once one of them is set, so that an argument
// stays small to copy: trees are built per parse, their arguments copied in.
struct ArgExtras {
  std::string_view long_help;
  std::string_view env;
  std::string_view heading;
  std::string_view bare;
  std::vector<std::string_view> requires_ids;
  std::vector<std::string_view> conflicts_ids;
  std::span<const ArgAlias> aliases;
  ValueCheck check{};
  Converter converter{};
  bool has_long_help = false;
  bool has_bare = false;
};

// Owns the extras T of an argument or a command, copied with it; holds none
// until one is set, so that copying and destroying what sets none stays a
// pointer's work.
template <class T>
class Extras {
 public:
  constexpr Extras() noexcept = default;
  constexpr Extras(const Extras& other)
      : extras_(other.extras_ != nullptr ? new T(*other.extras_) : nullptr) {}
  constexpr Extras(Extras&& other) noexcept : extras_(std::exchange(other.extras_, nullptr)) {}
  constexpr Extras& operator=(Extras other) noexcept {
    std::swap(extras_, other.extras_);
    return *this;
  }
  constexpr ~Extras() {
    if (extras_ != nullptr) delete extras_;
  }

  // The extras, or nullptr when none is set.
  constexpr const T* get() const noexcept { return extras_; }
  // The extras to change, made when there are none yet.
  constexpr T& edit() {
    if (extras_ == nullptr) extras_ = new T();
    return *extras_;
  }

 private:
  T* extras_ = nullptr;
};

// What the parser reads of most arguments, in one block that copies as
// one: an argument is this and its extras.
struct ArgCore {
  std::string_view id_;
  std::string_view value_name_;
  std::string_view help_;
  std::string_view long_;
  std::string_view default_;
  const Choice* choices_ = nullptr;
  // Binding is how a program of CLI11's kind declares every argument: kept
  // here, a bound argument allocates nothing.
  Binding binding_{};
  std::string (*unfit_)(std::uint64_t stored) = nullptr;
  NumberRange range_{};
  ValueRange num_args_{};
  std::uint32_t choice_count_ = 0;
  BoundVariable bound_{};
  char short_ = 0;
  char delimiter_ = 0;
  ValueType type_ = ValueType::Text;
  Action action_ = Action::Set;
  PathKind path_kind_ = PathKind::Any;
  Repeat repeat_ = Repeat::Refuse;
  bool has_repeat_ = false;
  bool hidden_ = false;
  bool required_ = false;
  bool has_default_ = false;
  bool trailing_ = false;
  bool negatable_ = false;
  bool hyphen_values_ = false;
  // Where the argument is accepted: one byte, as the padding left allows.
  enum class Reach : std::uint8_t { Local, Global, Inherited };
  Reach reach_ = Reach::Local;
};

}  // namespace detail

class Arg : private detail::ArgCore {
  // Ahead of the builders that use it, so that clang can evaluate them at
  // compile time.
  template <class F, class V>
  constexpr Arg&& set(F& field, V value) noexcept {
    field = value;
    return std::move(*this);
  }

 public:
  constexpr explicit Arg(std::string_view id) noexcept { id_ = id; }

  // Builder. Each setter returns the argument for chaining.
  constexpr Arg&& value_name(std::string_view name) && noexcept { return set(value_name_, name); }
  constexpr Arg&& help(std::string_view text) && noexcept { return set(help_, text); }
  // Clears the separate long help, so --help shows `help` too.
  constexpr Arg&& long_help(std::nullopt_t) && noexcept {
    if (extras_.get() != nullptr) {
      extras_.edit().has_long_help = false;
      extras_.edit().long_help = {};
    }
    return std::move(*this);
  }
  constexpr Arg&& long_help(std::string_view text) && {
    extras_.edit().has_long_help = true;
    extras_.edit().long_help = text;
    return std::move(*this);
  }
  constexpr Arg&& required(bool on = true) && noexcept { return set(required_, on); }
  constexpr Arg&& long_name(std::string_view name) && noexcept { return set(long_, name); }
  constexpr Arg&& short_name(char name) && noexcept { return set(short_, name); }
  // Further names of an option, long and short, each "--name" or "-c" (see
  // ArgAlias), in a list the caller keeps alive. They take the option's
  // values; a negation answers only to the option's own long name.
  template <std::size_t N>
  constexpr Arg&& aliases(const ArgAlias (&names)[N]) && {
    return std::move(*this).aliases(std::span<const ArgAlias>(names));
  }
  constexpr Arg&& aliases(std::span<const ArgAlias> names) && {
    return set(extras_.edit().aliases, names);
  }
  // The value used when neither the command line nor the environment gives
  // one; it is read and checked like a given value. A negatable flag's is
  // "true" or "false" (`--pager` / `--no-pager`, on unless turned off); other
  // flags have none.
  constexpr Arg&& default_value(std::string_view value) && noexcept {
    has_default_ = true;
    return set(default_, value);
  }
  // The value an option whose value may be left out (num_args from 0) takes
  // when given bare: `--color` reads "always" where its absence reads the
  // default. It is read and checked like a given value, and comes from the
  // command line; on any other argument it is a defect (find_defects).
  constexpr Arg&& bare_value(std::string_view value) && {
    extras_.edit().has_bare = true;
    return set(extras_.edit().bare, value);
  }
  constexpr Arg&& action(Action a) && noexcept { return set(action_, a); }
  constexpr Arg&& value_type(ValueType t) && noexcept { return set(type_, t); }
  // How many values one occurrence of an option takes: the attached one
  // ("--opt=v", "-ov"), else the next words that do not begin with '-' (but
  // negative numbers of a type that takes them), up to the most. With
  // a least of 0 the option may be given bare (matches.hpp says what it
  // holds then; bare_value gives it one). From 0 to 1 the value is optional, as getopt's optional
  // argument: only an attached value is taken ("--opt=v", "-ov"), never the
  // next word; help shows `--opt[=<V>]`. A positional list (most above 1)
  // may be followed by required single positionals, `<SRC>... <DEST>`: they
  // take the last words, the list the rest but at least its least number.
  constexpr Arg&& num_args(ValueRange range) && noexcept { return set(num_args_, range); }
  // The option takes any word for a value it still needs (up to its least
  // number), one that begins with '-' included: `-G -foo`, `--num -5` for a
  // text, `-o --`, as getopt takes an option's required argument. Later
  // values beyond the least end at a word that looks like an option.
  constexpr Arg&& allow_hyphen_values(bool on = true) && noexcept {
    return set(hyphen_values_, on);
  }
  // A global option, declared once on a command, is accepted at every level
  // beneath it too, before or after the subcommand words. Its values are read
  // through the declaring command's matches (matches.hpp says how they add
  // up), and a required one may be given at any level; help shows it beneath
  // under "Global options:". For options and flags:
  // a global positional is a defect (find_defects), and so is an argument of a
  // subcommand with a global's id or name.
  constexpr Arg&& global(bool on = true) && noexcept {
    reach_ = on ? Reach::Global : Reach::Local;
    return std::move(*this);
  }
  // Each word given for the argument (on the command line, in its
  // environment setting or as its default) holds values separated by
  // `delimiter`: `--tags a,b,c` gives three, each read and checked as the
  // value type; an empty piece is a value too. With appending, every
  // occurrence adds its values. The number of values (num_args) counts words.
  constexpr Arg&& value_delimiter(char delimiter) && noexcept { return set(delimiter_, delimiter); }
  // Once the first value of this positional is taken, every later word is a
  // further value of it, hyphens included.
  constexpr Arg&& trailing_var_arg(bool on = true) && noexcept { return set(trailing_, on); }

  // The words the value may be, matched exactly; sets the value type to
  // Choice. A wrong word is refused with the list and the nearest words.
  template <std::size_t N>
  constexpr Arg&& choices(const Choice (&words)[N]) && noexcept {
    return std::move(*this).choices(std::span<const Choice>(words));
  }
  constexpr Arg&& choices(std::span<const Choice> words) && noexcept {
    choices_ = words.data();
    choice_count_ = static_cast<std::uint32_t>(words.size());
    return set(type_, ValueType::Choice);
  }
  // Bounds on a number value (I32, I64, U32, U64, F64), shown in help: from
  // `min` to `max` both included, or one end at a time.
  constexpr Arg&& range(double min, double max) && noexcept {
    return std::move(*this).at_least(min).at_most(max);
  }
  constexpr Arg&& at_least(double min) && noexcept { return std::move(*this).lower(min, false); }
  constexpr Arg&& more_than(double min) && noexcept { return std::move(*this).lower(min, true); }
  constexpr Arg&& at_most(double max) && noexcept { return std::move(*this).upper(max, false); }
  constexpr Arg&& less_than(double max) && noexcept { return std::move(*this).upper(max, true); }
  // A Path value must name an existing regular file, or an existing folder
  // (symbolic links followed). A path the system cannot follow is refused
  // with its reason ("no such file", "Not a directory", ...).
  constexpr Arg&& existing_file() && noexcept { return set(path_kind_, PathKind::File); }
  constexpr Arg&& existing_folder() && noexcept { return set(path_kind_, PathKind::Folder); }
  // A check of the program's own, run after every other (see ValueCheck).
  constexpr Arg&& check(ValueCheck check) && { return set(extras_.edit().check, check); }
  // The environment setting read when the command line does not give this
  // argument; an empty setting counts as unset. Help shows [env: NAME].
  constexpr Arg&& env(std::string_view name) && { return set(extras_.edit().env, name); }
  // Relations to another argument of the same command, by id, checked once
  // the whole line is read (a help or version request wins): given on the
  // command line, this argument needs `id` given too (on the line or by its
  // environment setting), else the parse fails as if `id` were required;
  // and it cannot be given with `id` on the line. Each may be called several
  // times, adding one id a call; a group (command.hpp) relates several
  // arguments at once.
  constexpr Arg&& requires_arg(std::string_view id) && {
    extras_.edit().requires_ids.push_back(id);
    return std::move(*this);
  }
  constexpr Arg&& conflicts_with(std::string_view id) && {
    extras_.edit().conflicts_ids.push_back(id);
    return std::move(*this);
  }
  // A set-true flag with a long name also answers to --no-<long name>, which
  // sets it false; both spellings may be given any number of times, and the
  // last one given wins.
  constexpr Arg&& negatable(bool on = true) && noexcept { return set(negatable_, on); }
  // What a further occurrence of this option does, whatever its command's
  // default says. A flag that appends keeps the last one (a flag holds one
  // value); a positional is never repeated, its list takes every word.
  constexpr Arg&& repeat(Repeat policy) && noexcept {
    has_repeat_ = true;
    return set(repeat_, policy);
  }
  // The option is matched as ever but never shown: not in help, man page,
  // reference or completion. A positional stays shown, as usage needs it.
  constexpr Arg&& hide(bool on = true) && noexcept { return set(hidden_, on); }
  // Help lists this option in a section of that name, after "Options".
  constexpr Arg&& help_heading(std::string_view heading) && {
    return set(extras_.edit().heading, heading);
  }

  // Binds the argument to `variable`, which must outlive every parse with
  // it: sets the value type from the variable's type (bind.hpp), a flag
  // (set-true) for a bool, appending for a std::vector. A successful parse
  // writes it: the value taken when there is one, else std::nullopt into a
  // std::optional; a std::vector is replaced by every value when there are
  // any; otherwise the variable keeps what it held. A count writes how often
  // the argument was given (at most the type's largest value). Declaring
  // another value type afterwards is a defect (find_defects). A type of the
  // program's own needs a conversion: `convert`, else a parse_value found
  // by argument-dependent lookup (bind.hpp).
  template <class V>
  Arg&& bind(V& variable) && {
    using T = detail::element_t<V>;
    if constexpr (detail::BuiltIn<T>) {
      return std::move(*this).bind_to(variable, false);
    } else {
      static_assert(detail::HasParseValue<T>,
                    "Arg::bind: a variable of a type of the program's own needs a conversion, "
                    "passed to bind or found as parse_value(std::string_view, cmdline::As<T>)");
      return std::move(*this).bind(variable, &detail::found_conversion<T>);
    }
  }
  template <class V>
  Arg&& bind(V& variable, Conversion<detail::element_t<V>> convert) && {
    static_assert(!detail::BuiltIn<detail::element_t<V>>,
                  "Arg::bind: the parser reads this type itself; a check adds rules of your own");
    extras_.edit().converter = detail::Converter::of(convert);
    return std::move(*this).bind_to(variable, true);
  }
  // Reads the value, Text, with a conversion of the program's own: a word it
  // refuses is an invalid value with its reason, and Matches::take_one<T>
  // returns the converted value.
  template <class T>
  Arg&& convert(Conversion<T> convert) && {
    static_assert(
        !detail::BuiltIn<T>,
        "Arg::convert: the parser reads this type itself; a check adds rules of your own");
    extras_.edit().converter = detail::Converter::of(convert);
    return set(type_, ValueType::Text);
  }
  // The same with the parse_value found for T (bind.hpp).
  template <class T>
  Arg&& convert() && {
    static_assert(detail::HasParseValue<T>,
                  "Arg::convert<T>: no parse_value(std::string_view, cmdline::As<T>) found");
    return std::move(*this).convert(&detail::found_conversion<T>);
  }

  // Accessors.
  constexpr std::string_view id() const noexcept { return id_; }
  constexpr std::string_view value_name() const noexcept {
    return value_name_.empty() ? id_ : value_name_;
  }
  constexpr std::string_view help() const noexcept { return help_; }
  constexpr std::optional<std::string_view> long_help() const noexcept {
    const detail::ArgExtras* extras = extras_.get();
    return extras != nullptr && extras->has_long_help
               ? std::optional<std::string_view>(extras->long_help)
               : std::nullopt;
  }
  constexpr bool is_required() const noexcept { return required_; }
  constexpr std::string_view long_name() const noexcept { return long_; }
  constexpr char short_name() const noexcept { return short_; }
  constexpr std::span<const ArgAlias> aliases() const noexcept {
    return extras_.get() != nullptr ? extras_.get()->aliases : std::span<const ArgAlias>();
  }
  // Whether one of the aliases is the long name `name` (without dashes), or
  // the short name `letter`.
  constexpr bool has_long_alias(std::string_view name) const noexcept {
    for (const ArgAlias& alias : aliases()) {
      if (alias.is_long() && alias.bare() == name) return true;
    }
    return false;
  }
  constexpr bool has_short_alias(char letter) const noexcept {
    for (const ArgAlias& alias : aliases()) {
      if (alias.is_short() && alias.name[1] == letter) return true;
    }
    return false;
  }
  constexpr bool has_default() const noexcept { return has_default_; }
  constexpr std::string_view default_value() const noexcept { return default_; }
  constexpr bool has_bare_value() const noexcept {
    return extras_.get() != nullptr && extras_.get()->has_bare;
  }
  constexpr std::string_view bare_value() const noexcept {
    return extras_.get() != nullptr ? extras_.get()->bare : std::string_view();
  }
  constexpr Action action() const noexcept { return action_; }
  constexpr ValueType value_type() const noexcept { return type_; }
  constexpr bool is_trailing() const noexcept { return trailing_; }
  constexpr bool is_positional() const noexcept { return long_.empty() && short_ == 0; }
  constexpr bool takes_value() const noexcept {
    return action_ != Action::SetTrue && action_ != Action::Count;
  }
  // Values one occurrence takes: the declared range, or none for a flag.
  constexpr ValueRange values() const noexcept {
    return takes_value() ? num_args_ : ValueRange::exactly(0);
  }
  // Whether the next words are taken for values whatever they begin with
  // (allow_hyphen_values): for an option whose value is not optional.
  constexpr bool allows_hyphen_values() const noexcept {
    return hyphen_values_ && takes_value() && !is_positional() && !has_optional_value();
  }
  constexpr bool hyphen_values_asked() const noexcept { return hyphen_values_; }
  constexpr bool is_global() const noexcept { return reach_ != Reach::Local; }
  // A copy of an ancestor's global option that a level beneath it holds
  // (Command::with_globals); readers of the tree as declared never meet one.
  constexpr bool is_inherited() const noexcept { return reach_ == Reach::Inherited; }
  // The character that separates values in one word; 0 for none (a flag's
  // is a defect, find_defects).
  constexpr char value_delimiter() const noexcept { return delimiter_; }
  // The most values an option takes from the words after it: none for an
  // optional value, else its most (num_args).
  constexpr std::uint32_t next_words() const noexcept {
    return num_args_ == ValueRange::between(0, 1) ? 0 : num_args_.max;
  }
  // An option whose one value is optional: taken only when attached (num_args).
  constexpr bool has_optional_value() const noexcept {
    return takes_value() && !is_positional() && num_args_ == ValueRange::between(0, 1);
  }
  constexpr bool is_multiple() const noexcept {
    return num_args_.max > 1 || (takes_value() && repeat() == Repeat::Append);
  }
  // What a further occurrence does: Append for an appending or counting
  // argument; else the argument's own policy, or its command's default once
  // it is added to one (Refuse before). A negatable flag refuses none: the
  // last spelling given wins.
  constexpr Repeat repeat() const noexcept {
    if (cmdline::is_repeatable(action_)) return Repeat::Append;
    if (is_positional()) return Repeat::Refuse;
    if (action_ == Action::SetTrue && (repeat_ == Repeat::Append || is_negatable())) {
      return Repeat::LastWins;
    }
    return repeat_;
  }
  // Gathers every occurrence, which help marks with "...": repeat() is Append.
  constexpr bool is_repeatable() const noexcept { return repeat() == Repeat::Append; }
  // May be given more than once: repeat() is not Refuse.
  constexpr bool may_repeat() const noexcept { return repeat() != Repeat::Refuse; }
  constexpr std::span<const Choice> choices() const noexcept { return {choices_, choice_count_}; }
  constexpr NumberRange range() const noexcept { return range_; }
  constexpr PathKind path_kind() const noexcept { return path_kind_; }
  constexpr ValueCheck check() const noexcept {
    return extras_.get() != nullptr ? extras_.get()->check : ValueCheck();
  }
  // Whether a value meets more than its type: a range, a kind of path or a
  // check of the program's own (choices are the type itself).
  constexpr bool has_checks() const noexcept {
    return range_.is_bounded() || path_kind_ != PathKind::Any ||
           check().kind() != ValueCheck::Kind::None;
  }
  constexpr std::string_view env() const noexcept {
    return extras_.get() != nullptr ? extras_.get()->env : std::string_view();
  }
  // The ids of requires_arg and conflicts_with in the order given; empty
  // when none is.
  constexpr std::span<const std::string_view> required_args() const noexcept {
    return extras_.get() != nullptr ? std::span<const std::string_view>(extras_.get()->requires_ids)
                                    : std::span<const std::string_view>();
  }
  constexpr std::span<const std::string_view> conflicting_args() const noexcept {
    return extras_.get() != nullptr
               ? std::span<const std::string_view>(extras_.get()->conflicts_ids)
               : std::span<const std::string_view>();
  }
  constexpr bool has_relations() const noexcept {
    return !required_args().empty() || !conflicting_args().empty();
  }
  // True only for a set-true flag with a long name: the others cannot be
  // negated, though negatable() may have been asked (negation_asked()).
  constexpr bool is_negatable() const noexcept {
    return negatable_ && action_ == Action::SetTrue && !long_.empty();
  }
  constexpr bool negation_asked() const noexcept { return negatable_; }
  constexpr std::string_view help_heading() const noexcept {
    return extras_.get() != nullptr ? extras_.get()->heading : std::string_view();
  }
  // Left out of every text that lists options (hide); never a positional.
  constexpr bool is_hidden() const noexcept { return hidden_ && !is_positional(); }
  // Binding: whether there is a variable, what it holds, and the conversion
  // of the program's own (empty when there is none).
  constexpr bool is_bound() const noexcept { return binding_.target != nullptr; }
  constexpr detail::Binding binding() const noexcept { return binding_; }
  constexpr BoundVariable bound() const noexcept { return bound_; }
  constexpr detail::Converter converter() const noexcept {
    return extras_.get() != nullptr ? extras_.get()->converter : detail::Converter();
  }
  // The reason a stored number does not fit a narrower variable (bind.hpp);
  // empty when it fits or nothing narrows it.
  std::string refuse_unfit(std::uint64_t stored) const {
    return unfit_ != nullptr ? unfit_(stored) : std::string();
  }

 private:
  friend class Command;
  // The policy of the argument's command, unless it has one of its own.
  constexpr void inherit_repeat(Repeat policy) noexcept {
    if (!has_repeat_) repeat_ = policy;
  }

  template <class V>
  Arg&& bind_to(V& variable, bool converted) && noexcept {
    using T = detail::element_t<V>;
    constexpr bool list = detail::Element<V>::list;
    constexpr ValueType type = detail::value_type_of<T>();
    // A string keeps the choices it was given.
    if (converted || type != ValueType::Text || type_ != ValueType::Choice) type_ = type;
    if (!converted && extras_.get() != nullptr) extras_.edit().converter = {};
    if constexpr (std::is_same_v<T, bool> && !list && !detail::Element<V>::optional) {
      action_ = Action::SetTrue;
    }
    if constexpr (list) action_ = Action::Append;
    if constexpr (detail::is_narrow<T>) unfit_ = &detail::refuse_unfit<T>;
    binding_ = {&variable, &detail::write_bound<V>};
    bound_.type = type;
    bound_.list = list;
    if constexpr (std::is_same_v<T, bool>) {
      bound_.element = BoundVariable::Element::Bool;
    } else if constexpr (detail::BoundInteger<T>) {
      bound_.element = BoundVariable::Element::Integer;
    } else if constexpr (std::is_same_v<T, std::string>) {
      bound_.element = BoundVariable::Element::Text;
    }
    return std::move(*this);
  }

  constexpr Arg&& lower(double min, bool open) && noexcept {
    range_.min = min;
    range_.has_min = true;
    range_.min_open = open;
    return std::move(*this);
  }
  constexpr Arg&& upper(double max, bool open) && noexcept {
    range_.max = max;
    range_.has_max = true;
    range_.max_open = open;
    return std::move(*this);
  }

  detail::Extras<detail::ArgExtras> extras_;
};

// A negatable flag also answers to its long name after this prefix.
inline constexpr std::string_view negation_prefix = "no-";

// How the negation of a flag with this long name is typed: "--no-<long name>".
inline std::string negation_name(std::string_view long_name) {
  std::string out = "--";
  out += negation_prefix;
  out += long_name;
  return out;
}

}  // namespace cli_parse::cmdline

// Arg::bind writes through the matches.
#include "cli_parse/cmdline/matches.hpp"
