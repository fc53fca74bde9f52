#include "cmdline/matches.hpp"

#include <iterator>

#include "failure/assertion.hpp"
#include "value.hpp"

namespace cmdline {

Matches::~Matches() = default;

std::optional<SubcommandMatch> Matches::take_subcommand() noexcept {
  if (!sub_) return std::nullopt;
  SubcommandMatch match{sub_name_, std::move(sub_)};
  sub_name_ = {};
  return match;
}

Matches::Entry& Matches::entry_for(std::string_view id, ValueType type) {
  if (Entry* existing = find(id)) return *existing;
  Entry& entry = entries_.emplace_back();
  entry.id = id;
  entry.type = type;
  return entry;
}

void Matches::set_subcommand(std::string_view name, Matches sub) {
  sub_name_ = name;
  sub_ = std::make_unique<Matches>(std::move(sub));
}

Matches::Entry* Matches::find(std::string_view id) noexcept {
  return const_cast<Entry*>(std::as_const(*this).find(id));
}

const Matches::Entry* Matches::find(std::string_view id) const noexcept {
  for (const Entry& entry : entries_) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

bool Matches::contains(std::string_view id) const noexcept {
  const Entry* entry = find(id);
  return entry != nullptr && !entry->taken && entry->count() != 0;
}

std::optional<ValueSource> Matches::source(std::string_view id) const noexcept {
  const Entry* entry = find(id);
  // Only an entry with values is ever taken, and take_all leaves it empty.
  if (entry == nullptr || (entry->count() == 0 && !entry->taken)) return std::nullopt;
  return entry->source;
}

std::size_t Matches::value_count(std::string_view id) const noexcept {
  const Entry* entry = find(id);
  return entry == nullptr || entry->taken ? 0 : entry->count();
}

bool Matches::any_given() const noexcept {
  for (const Entry& entry : entries_) {
    if (entry.source == ValueSource::CommandLine && entry.count() != 0) return true;
  }
  return false;
}

namespace {

// The type a request for T reads.
template <class T>
constexpr ValueType requested_type();
template <>
constexpr ValueType requested_type<std::string>() {
  return ValueType::Text;
}
template <>
constexpr ValueType requested_type<std::filesystem::path>() {
  return ValueType::Path;
}
template <>
constexpr ValueType requested_type<bool>() {
  return ValueType::Bool;
}
template <>
constexpr ValueType requested_type<std::uint32_t>() {
  return ValueType::U32;
}
template <>
constexpr ValueType requested_type<std::uint64_t>() {
  return ValueType::U64;
}

}  // namespace

Matches::Entry* Matches::take_checked(std::string_view id, ValueType wanted,
                                      failure::Location where) {
  // Every declared argument has an entry, given or not, so a wrong type is
  // caught even on command lines that leave the argument out.
  Entry* entry = find(id);
  if (entry == nullptr) return nullptr;
  if (entry->type != wanted) {
    std::string message = "Mismatch between definition and access of `";
    message += id;
    message += "`. Could not read a value of type `";
    message += detail::type_name(wanted);
    message += "`: the argument is declared with type `";
    message += detail::type_name(entry->type);
    message += '`';
    failure::fail(std::move(message), where);
  }
  if (entry->taken || entry->count() == 0) return nullptr;
  entry->taken = true;
  return entry;
}

template <>
std::optional<std::string> Matches::take_one<std::string>(std::string_view id,
                                                          failure::Location where) {
  Entry* entry = take_checked(id, requested_type<std::string>(), where);
  if (entry == nullptr) return std::nullopt;
  return std::move(entry->texts.front());
}

template <>
std::optional<std::filesystem::path> Matches::take_one<std::filesystem::path>(
    std::string_view id, failure::Location where) {
  Entry* entry = take_checked(id, requested_type<std::filesystem::path>(), where);
  if (entry == nullptr) return std::nullopt;
  return std::filesystem::path(std::move(entry->texts.front()));
}

template <>
std::optional<bool> Matches::take_one<bool>(std::string_view id, failure::Location where) {
  Entry* entry = take_checked(id, requested_type<bool>(), where);
  if (entry == nullptr) return std::nullopt;
  return entry->numbers.front() != 0;
}

template <>
std::optional<std::uint32_t> Matches::take_one<std::uint32_t>(std::string_view id,
                                                              failure::Location where) {
  Entry* entry = take_checked(id, requested_type<std::uint32_t>(), where);
  if (entry == nullptr) return std::nullopt;
  return static_cast<std::uint32_t>(entry->numbers.front());
}

template <>
std::optional<std::uint64_t> Matches::take_one<std::uint64_t>(std::string_view id,
                                                              failure::Location where) {
  Entry* entry = take_checked(id, requested_type<std::uint64_t>(), where);
  if (entry == nullptr) return std::nullopt;
  return entry->numbers.front();
}

template <>
std::optional<std::vector<std::string>> Matches::take_all<std::string>(std::string_view id,
                                                                       failure::Location where) {
  Entry* entry = take_checked(id, requested_type<std::string>(), where);
  if (entry == nullptr) return std::nullopt;
  return std::move(entry->texts);
}

template <>
std::optional<std::vector<std::filesystem::path>> Matches::take_all<std::filesystem::path>(
    std::string_view id, failure::Location where) {
  Entry* entry = take_checked(id, requested_type<std::filesystem::path>(), where);
  if (entry == nullptr) return std::nullopt;
  return std::vector<std::filesystem::path>(std::make_move_iterator(entry->texts.begin()),
                                            std::make_move_iterator(entry->texts.end()));
}

}  // namespace cmdline
