// How messages name an operating system error and a path's last component.
#include "cli_parse/text/os_text.hpp"

#include <system_error>

namespace cli_parse::text {

std::string os_reason(int error) {
  return std::generic_category().message(error);
}

std::string os_error_text(int error) {
  return os_reason(error) + " (os error " + std::to_string(error) + ")";
}

std::string_view last_path_component(std::string_view path) noexcept {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace cli_parse::text
