// One HTTPS GET into memory: TLS verified, time-limited, size-capped.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pdf_render {

struct HttpsDownload {
  std::string url;
  std::uint64_t size_cap = 0;  // a longer body fails
  std::chrono::seconds connect_timeout{30};
  std::chrono::seconds total_timeout{300};
  std::optional<std::filesystem::path> ca_file;  // replaces the system trust store
};

// The body of a 2xx answer; otherwise a text saying what failed (connection, TLS, status,
// size cap, time-out), naming the address.
std::expected<std::vector<std::uint8_t>, std::string> download_https(const HttpsDownload& request);

}  // namespace pdf_render
