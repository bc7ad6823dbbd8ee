// open_external_url: a web link in the default browser.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "pagora_desktop/platform.hpp"

namespace pagora::desktop {

// The trimmed link when it is a well-formed http or https URL with a host and no control
// characters; otherwise the command's error text.
std::expected<std::string, std::string> checked_link(std::string_view text);

std::expected<void, std::string> open_external_url(std::string_view text, LinkOpener& links);

}  // namespace pagora::desktop
