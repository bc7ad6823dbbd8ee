/*
 * Turns a web view's request URI into a served asset. uri_path cuts out the path, and
 * resolve_asset_request percent-decodes it, normalises it into a table key and tries a short list
 * of candidate keys against Assets. content_type_for then labels the hit by its extension. Unknown
 * paths fall back to /index.html, so nothing is reported missing unless that page is missing too.
 */
#include "pagora/shell/asset_request.hpp"

#include <array>
#include <utility>

#include "pagora/support/utf8.hpp"

namespace pagora::shell {
namespace {

int hex_digit(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits on '/' and drops empty segments, so "a//b/" and "/a/b" both give "/a/b"; a path with no
// segments gives "/".
std::string key_of(std::string_view path) {
  std::string key;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) {
      key += '/';
      key.append(path.substr(start, end - start));
    }
    start = end + 1;
  }
  if (key.empty()) key = "/";
  return key;
}

}  // namespace

std::string_view uri_path(std::string_view uri) noexcept {
  std::size_t start = 0;
  if (auto scheme_end = uri.find("://"); scheme_end != std::string_view::npos) {
    start = uri.find_first_of("/?#", scheme_end + 3);
    if (start == std::string_view::npos || uri[start] != '/') return {};
  }
  std::string_view rest = uri.substr(start);
  return rest.substr(0, rest.find_first_of("?#"));
}

std::string percent_decode_lossy(std::string_view text) {
  std::string raw;
  raw.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    int hi, lo;
    // A '%' is decoded only when two hex digits follow it, so "a%2Fb" gives "a/b" while "50%" and
    // "%zz" stay literal.
    if (text[i] == '%' && i + 2 < text.size() && (hi = hex_digit(text[i + 1])) >= 0 &&
        (lo = hex_digit(text[i + 2])) >= 0) {
      raw += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      raw += text[i];
    }
  }
  return utf8::decode_lossy(raw);
}

std::string_view content_type_for(std::string_view key) noexcept {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> types{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
  }};
  for (const auto& [ext, type] : types) {
    // A case-sensitive suffix match where the first entry wins, so "INDEX.HTML" gets the
    // octet-stream default.
    if (key.size() >= ext.size() && key.substr(key.size() - ext.size()) == ext) return type;
  }
  return "application/octet-stream";
}

std::optional<ServedAsset> resolve_asset_request(const Assets& assets, std::string_view request_path) {
  // One trailing slash is dropped before decoding, so "/docs/" and "/docs" resolve alike: "/docs",
  // then "/docs.html", "/docs/index.html" and finally "/index.html".
  if (!request_path.empty() && request_path.back() == '/') request_path.remove_suffix(1);
  std::string path = percent_decode_lossy(request_path);
  if (path.empty()) {
    path = "index.html";
  } else if (path.front() == '/') {
    path.erase(0, 1);
  }
  const std::string key = key_of(path);
  const std::array<std::string, 4> candidates{key, key_of(path + ".html"), key_of(path + "/index.html"),
                                              "/index.html"};
  for (const std::string& candidate : candidates) {
    if (auto bytes = assets.get(candidate)) {
      return ServedAsset{candidate, std::move(*bytes), content_type_for(candidate)};
    }
  }
  return std::nullopt;
}

}  // namespace pagora::shell
