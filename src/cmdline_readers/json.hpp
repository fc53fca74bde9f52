#pragma once
// The JSON the manifest needs: a document model and a reader that turns any
// input into a value or an error (never more than 256 levels deep). Texts are
// written with text/json_string.hpp.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cmdline/result.hpp"

namespace cmdline::detail {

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
// Input must be UTF-8; numbers must be whole, not negative and fit 64 bits.
Result<Json, std::string> parse_json(std::string_view text);

}  // namespace cmdline::detail
