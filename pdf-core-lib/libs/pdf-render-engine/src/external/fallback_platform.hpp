// What the renderer fallback asks of the system, so tests can pin the clock and the folders.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace pdf_render {

__extension__ typedef unsigned __int128 Nanos128;

struct FallbackPlatform {
  // Time since 1970-01-01 00:00:00 UTC, or why the clock cannot give it.
  std::function<std::expected<Nanos128, std::string>()> nanos_since_epoch;
  std::filesystem::path temp_dir;
  std::uint32_t process_id = 0;
  // FOLVIO_PDF_RENDERER when set to valid UTF-8.
  std::optional<std::string> renderer_override;
};

// The real clock, TMPDIR (else /tmp), getpid and the environment, read now.
FallbackPlatform system_fallback_platform();

std::string nanos_decimal(Nanos128 value);

}  // namespace pdf_render
