#include "gtk_words.hpp"

#include <glib.h>

namespace pagora::desktop {

const char* gtk_text(const char* msgid) { return g_dgettext("gtk30", msgid); }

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

}  // namespace pagora::desktop
