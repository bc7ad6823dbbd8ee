/*
 * Turns a failed renderer's stderr into one message. The text is decoded lossily, so invalid UTF-8
 * never stops the report, and trimmed, so output that is only whitespace counts as no diagnostic.
 */
#include "external/external_renderers.hpp"
#include "pagora/support/utf8.hpp"
#include "pagora/support/white_space.hpp"

namespace pdf_render {

std::string describe_renderer_exit(std::string_view name, std::span<const std::uint8_t> stderr_bytes) {
  const std::string text = pagora::utf8::decode_lossy(
      std::string_view(reinterpret_cast<const char*>(stderr_bytes.data()), stderr_bytes.size()));
  const std::string_view trimmed = pagora::utf8::trim_white_space(text);
  if (trimmed.empty()) return std::string(name) + " exited without a diagnostic.";
  return std::string(name) + " failed: " + std::string(trimmed);
}

}  // namespace pdf_render
