#include "gtk_words.hpp"

#include <glib.h>
#include <libintl.h>

#include <system_error>

namespace pagora::desktop {
namespace {

constexpr const char* kDomain = "gtk30";

}  // namespace

const char* gtk_text(const char* msgid) { return g_dgettext(kDomain, msgid); }

std::string without_mnemonic(std::string_view label) {
  // Translations whose words have no Latin letters put it in brackets behind them.
  if (label.size() >= 4 && label.ends_with(')') && label.substr(label.size() - 4, 2) == "(_") {
    return std::string(label.substr(0, label.size() - 4));
  }
  std::string plain;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (label[i] != '_') {
      plain += label[i];
    } else if (i + 1 < label.size() && label[i + 1] == '_') {  // "__" is an underscore
      plain += label[++i];
    }
  }
  return plain;
}

std::string catalog_language(std::span<const char* const> languages, const std::filesystem::path& locale_folder) {
  const std::string catalog = std::string(kDomain) + ".mo";
  for (const std::string_view language : languages) {
    if (language == "C") break;
    std::error_code error;
    if (std::filesystem::is_regular_file(locale_folder / language / "LC_MESSAGES" / catalog, error)) {
      return std::string(language);
    }
  }
  return "C";
}

std::string gtk_language() {
  const gchar* const* languages = g_get_language_names_with_category("LC_MESSAGES");
  // Given no folder, bindtextdomain answers the one GTK bound its catalogs to.
  return catalog_language({languages, g_strv_length(const_cast<gchar**>(languages))}, bindtextdomain(kDomain, nullptr));
}

}  // namespace pagora::desktop
