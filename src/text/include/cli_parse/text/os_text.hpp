#pragma once
// How messages name what the operating system hands back: an error, and the
// last component of a path. One wording for the harness and the front-end.

#include <string>
#include <string_view>

namespace cli_parse::text {

// "No space left on device": the reason of the errno value `error`.
std::string os_reason(int error);

// "No space left on device (os error 28)".
std::string os_error_text(int error);

// "cli_parse" for "build/tests/cli_parse": what follows the last '/', or all
// of `path` when it has none.
std::string_view last_path_component(std::string_view path) noexcept;

}  // namespace cli_parse::text
