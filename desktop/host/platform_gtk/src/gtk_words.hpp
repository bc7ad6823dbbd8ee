// GTK's own words, from its translations, so that a dialog reads in the user's language.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace pagora::desktop {

// `msgid` in GTK's translation domain, or `msgid` itself where it has none.
const char* gtk_text(const char* msgid);

// A button label without its mnemonic: "_Open" reads "Open", "打开(_O)" reads "打开".
std::string without_mnemonic(std::string_view label);

// The first of `languages` (most wanted first, as g_get_language_names gives them) that has a
// GTK catalog in `locale_folder`: "zh_TW", "de"; "C", GTK's English, where none before "C" has.
std::string catalog_language(std::span<const char* const> languages, const std::filesystem::path& locale_folder);

// The language of the catalog GTK's words come from for this process, as catalog_language names it.
std::string gtk_language();

}  // namespace pagora::desktop
