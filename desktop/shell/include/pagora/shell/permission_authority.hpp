// Decides every page call before the command dispatcher sees it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pagora::shell {

// A group of the host's built-in commands; every command has one allow and one deny permission.
struct PermissionGroup {
  std::string_view name;
  std::uint32_t permissions;
  std::uint32_t default_set;
};

struct Grant {
  std::string command;
  std::string window;
  std::string origin;
};

// What the bridge knows of one call.
struct PageCall {
  std::string_view command;
  std::string_view window;
  std::string_view page_uri;  // the web view's current URI
  bool token_matches;         // the call came through the own page's bridge script
};

enum class CallVerdict { dispatch, not_allowed };

// Names of the host's built-in form: "plugin:{group}|{command}".
bool is_builtin_command(std::string_view name) noexcept;

class PermissionAuthority {
 public:
  PermissionAuthority(std::vector<PermissionGroup> groups, std::vector<Grant> grants,
                      std::vector<std::string> local_origins);

  // A built-in command passes only with a grant for it, the window and the page's origin;
  // any other name goes to the dispatcher only from a local origin through the own script.
  CallVerdict check(const PageCall& call) const;

  // Whether `uri` is of the application's own local origin.
  bool is_local(std::string_view uri) const;

  std::span<const PermissionGroup> groups() const noexcept { return groups_; }
  std::span<const Grant> grants() const noexcept { return grants_; }
  std::span<const std::string> local_origins() const noexcept { return local_origins_; }

 private:

  std::vector<PermissionGroup> groups_;
  std::vector<Grant> grants_;
  std::vector<std::string> local_origins_;
};

// The refusal text, which names the command.
std::string not_allowed_error(std::string_view command);

}  // namespace pagora::shell
