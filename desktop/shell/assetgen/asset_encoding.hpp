// Build-time encodings of a front-end file: its Brotli stream and its script source hash.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace pagora::assetgen {

std::expected<std::vector<std::uint8_t>, std::string> brotli_compress(std::span<const std::uint8_t> bytes);

// "'sha256-<standard base64 of the SHA-256 digest>'", 53 characters.
std::string sha256_source_hash(std::span<const std::uint8_t> bytes);

}  // namespace pagora::assetgen
