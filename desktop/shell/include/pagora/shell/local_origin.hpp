// The window's own origin: a URI scheme of the program's own, served from memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pagora::shell {

inline constexpr std::string_view local_scheme = "pagora";
inline constexpr std::string_view local_origin = "pagora://localhost";
// Accepted beside the own origin by development builds only.
inline constexpr std::string_view development_origin = "http://127.0.0.1:1430";

// "scheme://host[:port]" of an absolute URI, scheme and host in lower case; nothing for a
// URI without an authority or with user information.
std::optional<std::string> origin_of(std::string_view uri);

}  // namespace pagora::shell
