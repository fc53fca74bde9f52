#pragma once
// What a successful match yields for one command level: the values of each
// argument (converted by its value type, from the command line, else the
// environment, else the default; false for absent set-true flags, 0 for
// absent counts) and at most one matched subcommand with its own matches.
// An option whose values may be none (num_args from 0) given bare holds its
// bare value (Arg::bare_value) as if it were attached; without one it holds
// no value, and neither its environment setting nor its default stands in:
// source() reads CommandLine and value_count() 0, which tells `--color` from
// its absence. Matches own their values; taking a value moves it out.
// The variables of bound arguments (arg.hpp) are written with copies, so
// their values can be taken by id as well.
// A global option (Arg::global) is read through the matches of the command
// that declares it, which hold its occurrences at every level beneath too:
// `take_one<std::uint64_t>("verbose")` at the top of `vcs -v commit -v`
// reads 2. A count counts them all, an appending option holds every value in
// command-line order, any other the last one given; a subcommand's matches
// do not hold it.

#include <bit>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "cli_parse/cmdline/arg.hpp"
#include "cli_parse/cmdline/bind.hpp"
#include "cli_parse/cmdline/result.hpp"
#include "cli_parse/failure/location.hpp"

namespace cli_parse::cmdline {

// Where the values of an argument came from.
enum class ValueSource : std::uint8_t { Default, CommandLine, Environment };

class Matches;
namespace detail {
class Matcher;
}

// A matched subcommand, detached from its parent.
struct SubcommandMatch {
  std::string_view name;             // the subcommand's own name, also when an alias matched
  std::unique_ptr<Matches> matches;  // never null
};

class Matches {
 public:
  Matches() = default;
  Matches(Matches&&) noexcept = default;
  Matches& operator=(Matches&&) noexcept = default;
  ~Matches();

  // Detaches and returns the matched subcommand; nullopt when there is none.
  std::optional<SubcommandMatch> take_subcommand() noexcept;
  // The matched subcommand's name without detaching it ("" when none).
  std::string_view subcommand_name() const noexcept { return sub_name_; }
  // Pass-through (Command::external_subcommands): the unknown subcommand
  // word the command line gave ("" when none) and the words after it, as
  // given and unread.
  std::string_view external_name() const noexcept {
    return external_ ? std::string_view(external_->name) : std::string_view();
  }
  std::span<const std::string> external() const noexcept {
    return external_ ? std::span<const std::string>(external_->words)
                     : std::span<const std::string>();
  }

  // Moves out the (first) value of `id` as T: std::string (Text, or a
  // Choice's word), std::filesystem::path, bool, std::uint32_t, std::uint64_t
  // (U64, or a count), std::int32_t, std::int64_t, double, or an enum (a
  // Choice: the enumerator whose value is the word's position in the list;
  // the enum needs a fixed underlying type, `enum class E` or `enum E : int`),
  // or a type of the program's own that the argument converts to (Arg::convert,
  // Arg::bind; a Text argument also reads its words as std::string).
  // nullopt when the argument holds no value (any more). Asking for an id
  // that this command does not declare, for a type other than the one the
  // argument was declared with, or for an enum whose underlying type cannot
  // number every choice of the list (the tree does not know the enum, so
  // find_defects cannot tell), is a program defect: it raises
  // failure::AssertionFailure "Mismatch between definition and access of `<id>`. ...".
  template <class T>
  std::optional<T> take_one(std::string_view id,
                            failure::Location where = failure::Location::current()) {
    Entry* entry = take_checked(id, reading<T>(), where, last_position<T>(), converted_as<T>());
    if (entry == nullptr) return std::nullopt;
    return value_at<T>(*entry, 0, true, where);
  }
  // Moves out every value of `id`, in command-line order, as T. Same rules
  // as take_one.
  template <class T>
  std::optional<std::vector<T>> take_all(std::string_view id,
                                         failure::Location where = failure::Location::current()) {
    Entry* entry = take_checked(id, reading<T>(), where, last_position<T>(), converted_as<T>());
    if (entry == nullptr) return std::nullopt;
    if constexpr (std::is_same_v<T, std::string>) {
      if (entry->type == ValueType::Text) return std::move(entry->texts);
    }
    return values_of<T>(*entry, true, where);
  }

  // Inspection without taking; an id this command does not declare reads as
  // one without values.
  bool contains(std::string_view id) const noexcept;
  std::optional<ValueSource> source(std::string_view id) const noexcept;
  std::size_t value_count(std::string_view id) const noexcept;
  // True when any argument of this level was given on the command line.
  bool any_given() const noexcept;

 private:
  // Only the parser's matcher fills matches; bound variables are written
  // from them.
  friend class detail::Matcher;
  template <class V>
  friend void detail::write_bound(Matches& matches, std::string_view id, Action action,
                                  void* target);

  // The numbers of one argument. Most hold one, kept in place, so that
  // storing it allocates nothing.
  class Numbers {
   public:
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    std::uint64_t operator[](std::size_t i) const noexcept {
      return i == 0 ? first_ : more_[i - 1];
    }
    std::uint64_t& front() noexcept { return first_; }
    void push_back(std::uint64_t value) {
      if (size_ == 0) {
        first_ = value;
      } else {
        more_.push_back(value);
      }
      ++size_;
    }

   private:
    std::uint64_t first_ = 0;
    std::size_t size_ = 0;
    std::vector<std::uint64_t> more_;
  };

  struct Entry {
    std::string_view id;
    ValueType type = ValueType::Text;
    ValueSource source = ValueSource::Default;
    bool taken = false;
    std::vector<std::string> texts;   // Text and Path values
    Numbers numbers;                  // the others: numbers (signed ones and doubles by their
                                      // bits), bools, counts and choices' positions
    std::span<const Choice> choices;  // a Choice's words
    detail::Converter converter;      // a conversion of the program's own

    std::size_t count() const noexcept { return texts.size() + numbers.size(); }
    // On the command line, with or without values.
    bool given() const noexcept { return source == ValueSource::CommandLine; }
  };

  // What a request for T reads: a declared type, and Text for std::string,
  // which also reads a Choice's word; an enum reads a Choice's position.
  // Converted: a type of the program's own.
  enum class Reading : std::uint8_t {
    Text,
    Path,
    Bool,
    U32,
    U64,
    I32,
    I64,
    F64,
    Position,
    Converted
  };
  template <class T>
  static constexpr Reading reading() {
    if constexpr (std::is_same_v<T, std::string>)
      return Reading::Text;
    else if constexpr (std::is_same_v<T, std::filesystem::path>)
      return Reading::Path;
    else if constexpr (std::is_same_v<T, bool>)
      return Reading::Bool;
    else if constexpr (std::is_same_v<T, std::uint32_t>)
      return Reading::U32;
    else if constexpr (std::is_same_v<T, std::uint64_t>)
      return Reading::U64;
    else if constexpr (std::is_same_v<T, std::int32_t>)
      return Reading::I32;
    else if constexpr (std::is_same_v<T, std::int64_t>)
      return Reading::I64;
    else if constexpr (std::is_same_v<T, double>)
      return Reading::F64;
    else if constexpr (std::is_enum_v<T>)
      return Reading::Position;
    else if constexpr (detail::BuiltIn<T>)
      static_assert(!detail::BuiltIn<T>,
                    "Matches reads whole numbers as std::int32_t, std::int64_t, std::uint32_t or "
                    "std::uint64_t and fractions as double; a bound variable of a narrower type "
                    "is fitted to it");
    else
      return Reading::Converted;
  }
  // The type tag a conversion to T carries (nullptr for the types read above).
  template <class T>
  static constexpr const void* converted_as() {
    if constexpr (reading<T>() == Reading::Converted) return &detail::type_tag<T>;
    return nullptr;
  }
  // The largest choice position T can hold: an enum's underlying type bounds
  // it. An enum without a fixed underlying type holds only the values of its
  // enumerators' bits, which nothing here can know, so it is refused.
  template <class T>
  static constexpr std::uint64_t last_position() {
    if constexpr (std::is_enum_v<T>) {
      using U = std::underlying_type_t<T>;
      static_assert(
          requires { T{U{}}; },
          "Matches reads a choice's position only into an enum with a fixed underlying "
          "type (enum class E, or enum E : int), which holds every position");
      return static_cast<std::uint64_t>(std::numeric_limits<U>::max());
    } else {
      return std::numeric_limits<std::uint64_t>::max();
    }
  }
  // Value `i` of the entry as T, moved out of it or copied; reading<T>() has
  // been checked against it.
  template <class T>
  static T value_at(Entry& entry, std::size_t i, bool move, failure::Location where) {
    if constexpr (reading<T>() == Reading::Converted) {
      Result<T, std::string> value = entry.converter.convert<T>(entry.texts[i]);
      if (!value) refused_again(entry.id, entry.texts[i], where);
      return std::move(value).value();
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (entry.type == ValueType::Choice) return std::string(entry.choices[entry.numbers[i]].word);
      return move ? std::move(entry.texts[i]) : entry.texts[i];
    } else if constexpr (std::is_same_v<T, std::filesystem::path>) {
      return std::filesystem::path(move ? std::move(entry.texts[i]) : entry.texts[i]);
    } else if constexpr (std::is_same_v<T, bool>) {
      return entry.numbers[i] != 0;
    } else if constexpr (std::is_same_v<T, double>) {
      return std::bit_cast<double>(entry.numbers[i]);
    } else {
      return static_cast<T>(entry.numbers[i]);
    }
  }

  template <class T>
  static std::vector<T> values_of(Entry& entry, bool move, failure::Location where) {
    std::vector<T> out;
    out.reserve(entry.count());
    for (std::size_t i = 0; i < entry.count(); ++i)
      out.push_back(value_at<T>(entry, i, move, where));
    return out;
  }

  // For writing a bound variable: the entry of `id`, checked as take_one
  // checks it but not taken; nullptr when it holds no value (any more).
  template <class T>
  Entry* entry_to_copy(std::string_view id, failure::Location where) {
    Entry* entry = checked(id, reading<T>(), where, last_position<T>(), converted_as<T>());
    return entry->taken || entry->count() == 0 ? nullptr : entry;
  }

  // A conversion that refused, as a value was taken, the word it accepted
  // as it was read: a program defect.
  [[noreturn]] static void refused_again(std::string_view id, std::string_view word,
                                         failure::Location where);

  void set_subcommand(std::string_view name, Matches sub);

  // The entry of `id`, or nullptr. The changing one starts after the entry
  // it found last, as a program reads its arguments mostly in the order it
  // declared them; the other starts at the first.
  Entry* find(std::string_view id) noexcept {
    // Most often the very view declared next: a test of two words, in place.
    if (next_ < entries_.size() && entries_[next_].id.data() == id.data() &&
        entries_[next_].id.size() == id.size()) [[likely]] {
      return &entries_[next_++];
    }
    return find_around(id);
  }
  Entry* find_around(std::string_view id) noexcept;
  const Entry* find(std::string_view id) const noexcept;
  // What source() tells of `entry`, which find returned.
  static std::optional<ValueSource> source_of(const Entry* entry) noexcept;
  // The entry of `id` for a request that reads `wanted`, marked taken;
  // nullptr when it holds no value (any more). Fails as described at take_one,
  // also when a choice list has a position past `last_position`.
  Entry* take_checked(std::string_view id, Reading wanted, failure::Location where,
                      std::uint64_t last_position, const void* converted_as);
  // The same checks; the entry is never null and not marked taken.
  Entry* checked(std::string_view id, Reading wanted, failure::Location where,
                 std::uint64_t last_position, const void* converted_as);

  std::vector<Entry> entries_;
  // Where the changing find starts.
  std::size_t next_ = 0;
  std::string_view sub_name_;
  std::unique_ptr<Matches> sub_;
  // Held apart, so that the matches of every level stay small.
  struct External {
    std::string name;
    std::vector<std::string> words;
  };
  std::unique_ptr<External> external_;
};

namespace detail {

// Fits a value read for T into T: Arg::bind has refused the values past it.
template <class T, class R>
T fitted(R&& value) {
  if constexpr (std::is_same_v<T, std::remove_cvref_t<R>>) {
    return std::forward<R>(value);
  } else {
    return static_cast<T>(value);
  }
}

template <class V>
void write_bound(Matches& matches, std::string_view id, Action action, void* target) {
  using T = element_t<V>;
  using Element = detail::Element<V>;
  V& variable = *static_cast<V*>(target);
  const failure::Location where = failure::Location::current();
  if constexpr (BoundInteger<T> && !Element::list) {
    if (action == Action::Count) {
      Matches::Entry* entry = matches.entry_to_copy<std::uint64_t>(id, where);
      if (entry == nullptr) return;
      const std::uint64_t count = entry->numbers[0];
      const auto most = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
      variable = static_cast<T>(count < most ? count : most);
      return;
    }
  }
  // A type of the program's own is read through its conversion, the others
  // as the type Matches holds.
  using R = std::conditional_t<BuiltIn<T>, read_t<T>, T>;
  Matches::Entry* entry = matches.entry_to_copy<R>(id, where);
  if constexpr (Element::list) {
    if (entry == nullptr) return;
    variable.clear();
    variable.reserve(entry->count());
    for (std::size_t i = 0; i < entry->count(); ++i) {
      variable.push_back(fitted<T>(Matches::value_at<R>(*entry, i, false, where)));
    }
  } else if constexpr (Element::optional) {
    if (entry == nullptr) {
      variable = std::nullopt;
    } else {
      variable = fitted<T>(Matches::value_at<R>(*entry, 0, false, where));
    }
  } else if (entry != nullptr) {
    variable = fitted<T>(Matches::value_at<R>(*entry, 0, false, where));
  }
}

}  // namespace detail

}  // namespace cli_parse::cmdline
