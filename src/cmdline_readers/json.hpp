#pragma once
// The JSON the manifest needs: a document model and a reader that turns any
// input into a value or an error (never more than 256 levels deep, nor more
// values than its caller allows, so that its memory is bounded by the input's
// size). Texts are written with text/json_string.hpp.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli_parse/cmdline/result.hpp"

namespace cli_parse::cmdline::detail {

struct Json;
struct JsonMember;
using JsonArray = std::vector<Json>;
using JsonObject = std::vector<JsonMember>;

struct Json {
  // Numbers are whole and not negative: all the manifest holds.
  std::variant<std::nullptr_t, bool, std::uint64_t, std::string, JsonArray, JsonObject> value;

  // The member `key` of an object; nullptr when there is none or this is no object.
  const Json* get(std::string_view key) const noexcept;
};

struct JsonMember {
  std::string key;
  Json value;
};

// The value of a whole document, or what is wrong with it and at which byte.
// Input must be UTF-8; numbers must be whole, not negative and fit 64 bits;
// no object may have two members of one name; the document may hold at most
// `max_values` values (objects, arrays, strings, numbers, literals).
Result<Json, std::string> parse_json(std::string_view text, std::size_t max_values);

}  // namespace cli_parse::cmdline::detail
