/*
 * Reduces a URI to its lowercased scheme and authority, for comparing origins.
 */
#include "pagora/shell/local_origin.hpp"

#include <cctype>

namespace pagora::shell {

std::optional<std::string> origin_of(std::string_view uri) {
  const std::size_t scheme_end = uri.find("://");
  if (scheme_end == std::string_view::npos || scheme_end == 0) return std::nullopt;
  const std::size_t authority_start = scheme_end + 3;
  const std::size_t authority_end = uri.find_first_of("/?#", authority_start);
  const std::string_view authority = uri.substr(authority_start, authority_end - authority_start);
  if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
  std::string origin(uri.substr(0, authority_start));
  origin += authority;
  for (char& c : origin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return origin;
}

}  // namespace pagora::shell
