/*
 * Parses the configuration's text forms: web URLs and semantic versions. Both functions split the
 * text by hand and pass each numeric piece to parse_decimal. That helper accepts only digits that
 * fill the whole piece, with no leading zero and nothing outside the range of the target type.
 */
#include "pagora/shell/app_configuration.hpp"

#include <charconv>

namespace pagora::shell {
namespace {

template <class T>
std::optional<T> parse_decimal(std::string_view text) noexcept {
  // "0" alone passes, while "" and "07" fail.
  if (text.empty() || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // An overflow sets ec, so a port of "65536" fails. Trailing text such as "3.4" leaves `end`
  // short and also fails.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<WebUrl> parse_web_url(std::string_view text) noexcept {
  const std::size_t scheme_end = text.find("://");
  // Rejects an empty scheme, as in "://host".
  if (scheme_end == std::string_view::npos || scheme_end == 0) return std::nullopt;
  WebUrl url;
  url.scheme = text.substr(0, scheme_end);
  std::string_view rest = text.substr(scheme_end + 3);
  const std::size_t path_start = rest.find('/');
  std::string_view authority = rest.substr(0, path_start);
  url.path = path_start == std::string_view::npos ? "/" : rest.substr(path_start);
  if (authority.find('@') != std::string_view::npos) return std::nullopt;
  // The last colon starts the port. "host:" leaves an empty port, which fails.
  if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    auto port = parse_decimal<std::uint16_t>(authority.substr(colon + 1));
    if (!port) return std::nullopt;
    url.port = *port;
    authority = authority.substr(0, colon);
  }
  if (authority.empty()) return std::nullopt;
  url.host = authority;
  return url;
}

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) noexcept {
  const std::size_t a = text.find('.');
  if (a == std::string_view::npos) return std::nullopt;
  const std::size_t b = text.find('.', a + 1);
  if (b == std::string_view::npos) return std::nullopt;
  auto major = parse_decimal<std::uint64_t>(text.substr(0, a));
  auto minor = parse_decimal<std::uint64_t>(text.substr(a + 1, b - a - 1));
  auto patch = parse_decimal<std::uint64_t>(text.substr(b + 1));
  if (!major || !minor || !patch) return std::nullopt;
  return SemanticVersion{*major, *minor, *patch};
}

}  // namespace pagora::shell
