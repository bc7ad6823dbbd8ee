// How a request of the window to the own origin becomes a `get` of the assets.
#pragma once

#include "pagora/shell/assets.hpp"

#include <string>
#include <string_view>

namespace pagora::shell {

struct ServedAsset {
  std::string key;  // the table key that answered
  std::vector<std::uint8_t> bytes;
  std::string_view content_type;
};

// Trailing "/" dropped, percent escapes decoded (invalid UTF-8 as U+FFFD), empty path as the
// page, then the key, key + ".html", key + "/index.html" and "/index.html" in turn.
// Nothing when none of them is present.
std::optional<ServedAsset> resolve_asset_request(const Assets& assets, std::string_view path);

// The path of an absolute URI ("scheme://host/path?query#fragment"), still escaped.
std::string_view uri_path(std::string_view uri) noexcept;

// Percent escapes decoded; byte sequences that are not UTF-8 become U+FFFD.
std::string percent_decode_lossy(std::string_view text);

// The type a served file needs, by the extension of its key.
std::string_view content_type_for(std::string_view key) noexcept;

}  // namespace pagora::shell
