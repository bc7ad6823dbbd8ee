/*
 * Decides whether a page's call may be dispatched. A name of the form "plugin:" with a '|' after
 * it needs the token and a grant that matches the command, the window and the page's origin. Any
 * other name needs the token and a page on one of the local origins.
 */
#include "pagora/shell/permission_authority.hpp"

#include "pagora/shell/local_origin.hpp"

#include <algorithm>

namespace pagora::shell {

bool is_builtin_command(std::string_view name) noexcept {
  constexpr std::string_view prefix = "plugin:";
  // "plugin:fs|read" is built in; "plugin:fs", with no bar after the prefix, is not.
  return name.starts_with(prefix) && name.find('|', prefix.size()) != std::string_view::npos;
}

PermissionAuthority::PermissionAuthority(std::vector<PermissionGroup> groups, std::vector<Grant> grants,
                                         std::vector<std::string> local_origins)
    : groups_(std::move(groups)), grants_(std::move(grants)), local_origins_(std::move(local_origins)) {}

bool PermissionAuthority::is_local(std::string_view page_uri) const {
  const auto origin = origin_of(page_uri);
  return origin && std::ranges::find(local_origins_, *origin) != local_origins_.end();
}

CallVerdict PermissionAuthority::check(const PageCall& call) const {
  if (is_builtin_command(call.command)) {
    const auto origin = origin_of(call.page_uri);
    // A page URI with no origin that origin_of can parse never matches a grant.
    const bool granted = origin && std::ranges::any_of(grants_, [&](const Grant& g) {
      return g.command == call.command && g.window == call.window && g.origin == *origin;
    });
    return granted && call.token_matches ? CallVerdict::dispatch : CallVerdict::not_allowed;
  }
  return call.token_matches && is_local(call.page_uri) ? CallVerdict::dispatch : CallVerdict::not_allowed;
}

std::string not_allowed_error(std::string_view command) {
  std::string text = "pagora-command-not-allowed: ";
  text += command;
  return text;
}

}  // namespace pagora::shell
