#pragma once
// What a successful match yields for one command level: the values of each
// argument (converted by its value type, defaults filled in, false for absent
// set-true flags) and at most one matched subcommand with its own matches.
// Matches own their values; taking a value moves it out.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cmdline/arg.hpp"
#include "failure/location.hpp"

namespace cmdline {

enum class ValueSource : std::uint8_t { Default, CommandLine };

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

  // Moves out the (first) value of `id` as T, one of std::string,
  // std::filesystem::path, bool, std::uint32_t, std::uint64_t. nullopt when
  // the matches hold no value for `id`. Asking for a type other than the one
  // the argument was declared with is a program defect: it raises
  // failure::AssertionFailure "Mismatch between definition and access of `<id>`. ...".
  template <class T>
  std::optional<T> take_one(std::string_view id,
                            failure::Location where = failure::Location::current());
  // Moves out every value of `id`, in command-line order, as T (std::string or
  // std::filesystem::path). Same rules as take_one.
  template <class T>
  std::optional<std::vector<T>> take_all(std::string_view id,
                                         failure::Location where = failure::Location::current());

  // Inspection without taking.
  bool contains(std::string_view id) const noexcept;
  std::optional<ValueSource> source(std::string_view id) const noexcept;
  std::size_t value_count(std::string_view id) const noexcept;
  // True when any argument of this level was given on the command line.
  bool any_given() const noexcept;

 private:
  // Only the parser's matcher fills matches.
  friend class detail::Matcher;

  struct Entry {
    std::string_view id;
    ValueType type = ValueType::Text;
    ValueSource source = ValueSource::Default;
    bool taken = false;
    std::vector<std::string> texts;      // Text and Path values
    std::vector<std::uint64_t> numbers;  // Bool, U32 and U64 values

    std::size_t count() const noexcept { return texts.size() + numbers.size(); }
  };
  // The entry of `id`, added with `type` when there is none yet.
  Entry& entry_for(std::string_view id, ValueType type);
  void set_subcommand(std::string_view name, Matches sub);

  Entry* find(std::string_view id) noexcept;
  const Entry* find(std::string_view id) const noexcept;
  Entry* take_checked(std::string_view id, ValueType wanted, failure::Location where);

  std::vector<Entry> entries_;
  std::string_view sub_name_;
  std::unique_ptr<Matches> sub_;
};

template <>
std::optional<std::string> Matches::take_one<std::string>(std::string_view, failure::Location);
template <>
std::optional<std::filesystem::path> Matches::take_one<std::filesystem::path>(std::string_view,
                                                                              failure::Location);
template <>
std::optional<bool> Matches::take_one<bool>(std::string_view, failure::Location);
template <>
std::optional<std::uint32_t> Matches::take_one<std::uint32_t>(std::string_view, failure::Location);
template <>
std::optional<std::uint64_t> Matches::take_one<std::uint64_t>(std::string_view, failure::Location);
template <>
std::optional<std::vector<std::string>> Matches::take_all<std::string>(std::string_view,
                                                                       failure::Location);
template <>
std::optional<std::vector<std::filesystem::path>> Matches::take_all<std::filesystem::path>(
    std::string_view, failure::Location);

}  // namespace cmdline
