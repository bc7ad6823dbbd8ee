// The framework's assets interface: what the window's asset protocol asks of a front end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace pagora::shell {

struct StoredAsset {
  std::string_view path;               // URL path, begins with "/"
  std::span<const std::uint8_t> stored;  // a complete Brotli stream of the file
};

enum class SourceHashKind { script, style };

// A content-security-policy source: "'sha256-<base64>'".
struct SourceHash {
  SourceHashKind kind;
  std::string_view text;
};

class Assets {
 public:
  virtual ~Assets() = default;

  virtual void setup() {}
  // The file's decompressed bytes in a new buffer, or nothing.
  virtual std::optional<std::vector<std::uint8_t>> get(std::string_view key) const = 0;
  // Every entry with its stored bytes, borrowed, in storage order.
  virtual std::span<const StoredAsset> iter() const = 0;
  virtual std::vector<SourceHash> csp_hashes(std::string_view page_path) const = 0;
};

}  // namespace pagora::shell
