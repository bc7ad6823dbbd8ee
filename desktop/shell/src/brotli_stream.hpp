// Brotli decoding of one complete stream.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pagora::shell {

// The decoded bytes, or nothing when the stream is damaged or ends early.
std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> stream);

}  // namespace pagora::shell
