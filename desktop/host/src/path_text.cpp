/*
 * Turns filesystem paths into UTF-8 text through GLib. display_path repairs invalid bytes so the
 * path can be shown, while file_name_text refuses a name that is not UTF-8. split_file_name
 * divides a name into stem and extension.
 */
#include "path_text.hpp"

#include <glib.h>

#include <memory>

namespace pagora::desktop {

bool is_valid_utf8(std::string_view text) noexcept {
  return g_utf8_validate_len(text.data(), text.size(), nullptr) != FALSE;
}

std::string display_path(const std::filesystem::path& path) {
  const std::string& bytes = path.native();
  // Valid bytes are returned as they are; GLib is called only to repair.
  if (is_valid_utf8(bytes)) return bytes;
  // g_utf8_make_valid returns a newly allocated string, which the unique_ptr frees with g_free
  // after it has been copied.
  const std::unique_ptr<gchar, decltype(&g_free)> valid(
      g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size())), g_free);
  return std::string(valid.get());
}

std::optional<std::string> file_name_text(const std::filesystem::path& path) {
  const std::string name = path.filename().native();
  if (name.empty() || name == "." || name == ".." || !is_valid_utf8(name)) return std::nullopt;
  return name;
}

NameParts split_file_name(std::string_view name) noexcept {
  const auto dot = name.rfind('.');
  // A dot at position 0 makes ".bashrc" all stem with no extension.
  if (dot == std::string_view::npos || dot == 0) return {name, std::nullopt};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace pagora::desktop
