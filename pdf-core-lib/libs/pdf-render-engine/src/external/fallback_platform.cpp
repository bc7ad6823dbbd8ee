/*
 * Builds the platform of the running process from the wall clock, the environment and getpid, and
 * prints 128-bit nanosecond counts in decimal.
 */
#include "external/fallback_platform.hpp"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "pagora/support/utf8.hpp"

namespace pdf_render {
namespace {

std::expected<Nanos128, std::string> system_nanos() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // Nanos128 is unsigned, so a clock reading before the epoch is refused rather than wrapped.
  if (now.tv_sec < 0) return std::unexpected("the system clock reads earlier than 1970-01-01 00:00:00 UTC");
  // For example, 2 s and 5 ns give 2000000005. The 128-bit product cannot overflow for any
  // non-negative tv_sec.
  return static_cast<Nanos128>(now.tv_sec) * 1'000'000'000u + static_cast<Nanos128>(now.tv_nsec);
}

}  // namespace

FallbackPlatform system_fallback_platform() {
  FallbackPlatform platform;
  platform.nanos_since_epoch = system_nanos;
  const char* tmpdir = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  platform.temp_dir = tmpdir != nullptr && tmpdir[0] != '\0' ? tmpdir : "/tmp";
  platform.process_id = static_cast<std::uint32_t>(::getpid());
  // A value that is not valid UTF-8 is dropped, leaving only the built-in renderers.
  if (const char* value = std::getenv("FOLVIO_PDF_RENDERER"); value != nullptr && pagora::utf8::validate(value)) {
    platform.renderer_override = value;
  }
  return platform;
}

std::string nanos_decimal(Nanos128 value) {
  std::string digits;
  // The do-while makes zero print as "0". Digits come out lowest first and are reversed, so 120
  // builds "021" and returns "120".
  do {
    digits.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

}  // namespace pdf_render
