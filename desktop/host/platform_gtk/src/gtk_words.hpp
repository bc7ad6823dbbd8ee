// GTK's own words, from its translations, so that a dialog reads in the user's language.
#pragma once

#include <string>
#include <string_view>

namespace pagora::desktop {

// `msgid` in GTK's translation domain, or `msgid` itself where it has none.
const char* gtk_text(const char* msgid);

// A button label without its mnemonic: "_Open" reads "Open", "打开(_O)" reads "打开".
std::string without_mnemonic(std::string_view label);

}  // namespace pagora::desktop
