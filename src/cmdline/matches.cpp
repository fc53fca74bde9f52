// The values a match found for one command level, and reading them by type.
#include "cli_parse/cmdline/matches.hpp"

#include <iterator>

#include "cli_parse/failure/assertion.hpp"
#include "cli_parse/text/escape.hpp"
#include "value.hpp"

namespace cli_parse::cmdline {

Matches::~Matches() = default;

std::optional<SubcommandMatch> Matches::take_subcommand() noexcept {
  if (!sub_) return std::nullopt;
  SubcommandMatch match{sub_name_, std::move(sub_)};
  sub_name_ = {};
  return match;
}

void Matches::set_subcommand(std::string_view name, Matches sub) {
  sub_name_ = name;
  sub_ = std::make_unique<Matches>(std::move(sub));
}

namespace {

// Ids are mostly asked for through the very view the tree declared them with.
bool same_id(std::string_view declared, std::string_view id) noexcept {
  return declared.size() == id.size() && (declared.data() == id.data() || declared == id);
}

}  // namespace

Matches::Entry* Matches::find_around(std::string_view id) noexcept {
  // A search from where the last one left off, round the list: a level's ids are unique, so
  // where it starts changes only its cost.
  const std::size_t count = entries_.size();
  std::size_t i = next_ < count ? next_ : 0;
  for (std::size_t left = count; left != 0; --left) {
    if (same_id(entries_[i].id, id)) {
      next_ = i + 1;
      return &entries_[i];
    }
    if (++i == count) i = 0;
  }
  return nullptr;
}

const Matches::Entry* Matches::find(std::string_view id) const noexcept {
  for (const Entry& entry : entries_) {
    if (same_id(entry.id, id)) return &entry;
  }
  return nullptr;
}

bool Matches::contains(std::string_view id) const noexcept {
  const Entry* entry = find(id);
  return entry != nullptr && !entry->taken && entry->count() != 0;
}

std::optional<ValueSource> Matches::source(std::string_view id) const noexcept {
  return source_of(find(id));
}

std::optional<ValueSource> Matches::source_of(const Entry* entry) noexcept {
  // Only an entry with values is ever taken, and take_all leaves it empty;
  // an option given bare has none.
  if (entry == nullptr || (entry->count() == 0 && !entry->taken && !entry->given())) {
    return std::nullopt;
  }
  return entry->source;
}

std::size_t Matches::value_count(std::string_view id) const noexcept {
  const Entry* entry = find(id);
  return entry == nullptr || entry->taken ? 0 : entry->count();
}

bool Matches::any_given() const noexcept {
  for (const Entry& entry : entries_) {
    if (entry.given()) return true;
  }
  return false;
}

// A reading of a declared type is that type's enumerator.
static_assert(static_cast<int>(ValueType::F64) == 7 && static_cast<int>(ValueType::Text) == 0);

Matches::Entry* Matches::take_checked(std::string_view id, Reading wanted, failure::Location where,
                                      std::uint64_t last_position, const void* converted_as) {
  Entry* entry = checked(id, wanted, where, last_position, converted_as);
  if (entry->taken || entry->count() == 0) return nullptr;
  entry->taken = true;
  return entry;
}

Matches::Entry* Matches::checked(std::string_view id, Reading wanted, failure::Location where,
                                 std::uint64_t last_position, const void* converted_as) {
  // Every declared argument has an entry, given or not, so a wrong type or
  // an id nobody declared is caught even on command lines that leave it out.
  Entry* entry = find(id);
  bool fits = false;
  if (entry != nullptr) {
    switch (wanted) {
      case Reading::Position:
        fits = entry->type == ValueType::Choice;
        break;
      case Reading::Converted:
        fits = entry->type == ValueType::Text && entry->converter.type() == converted_as;
        break;
      default:
        fits = (wanted == Reading::Text && entry->type == ValueType::Choice) ||
               static_cast<std::uint8_t>(wanted) == static_cast<std::uint8_t>(entry->type);
    }
  }
  if (!fits) {
    std::string message = "Mismatch between definition and access of `";
    message += id;
    message += "`. Could not read a value of type `";
    if (wanted == Reading::Position) {
      message += "choice position";
    } else if (wanted == Reading::Converted) {
      message += "of the program's own";
    } else {
      message += detail::type_name(static_cast<ValueType>(wanted));
    }
    if (entry == nullptr) {
      message += "`: no argument of this command has this id";
    } else {
      message += "`: the argument is declared with type `";
      message += detail::type_name(entry->type);
      if (entry->converter) message += "` and a conversion to another type";
      message += '`';
    }
    failure::fail(std::move(message), where);
  }
  // Checked against the whole list, not the word given, so the defect shows on
  // every command line and not only on one that names a late choice.
  if (wanted == Reading::Position && !entry->choices.empty() &&
      entry->choices.size() - 1 > last_position) {
    failure::fail("Mismatch between definition and access of `" + std::string(id) +
                      "`. Could not read a value of type `choice position`: the argument has " +
                      std::to_string(entry->choices.size()) + " choices, more than the enum's " +
                      "underlying type can number (its largest value is " +
                      std::to_string(last_position) + ")",
                  where);
  }
  return entry;
}

void Matches::refused_again(std::string_view id, std::string_view word, failure::Location where) {
  failure::fail("The conversion of `" + std::string(id) + "` refused the word " +
                    text::quoted(word) + ", which it accepted as the command line was read",
                where);
}

}  // namespace cli_parse::cmdline
