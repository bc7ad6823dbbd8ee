#include "external/external_renderers.hpp"
#include "utf8_text.hpp"

namespace pdf_render {

std::string describe_renderer_exit(std::string_view name, std::span<const std::uint8_t> stderr_bytes) {
  std::u32string text =
      decode_utf8_lossy(std::string_view(reinterpret_cast<const char*>(stderr_bytes.data()), stderr_bytes.size()));
  std::size_t begin = 0, end = text.size();
  while (begin < end && is_unicode_white_space(text[begin])) ++begin;
  while (end > begin && is_unicode_white_space(text[end - 1])) --end;
  if (begin == end) return std::string(name) + " exited without a diagnostic.";
  return std::string(name) + " failed: " + encode_utf8(std::u32string_view(text).substr(begin, end - begin));
}

}  // namespace pdf_render
