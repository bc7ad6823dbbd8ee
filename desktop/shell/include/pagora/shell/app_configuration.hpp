// The application's identity, window, security, development and packaging settings.
// Every value is compiled in; nothing is read at run time.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pagora::shell {

// Filled by parse_web_url. Its views point into the parsed text, which must outlive the value.
struct WebUrl {
  std::string_view scheme;
  std::string_view host;
  // Stays 0 when the text gives no port, the same as an explicit ":0".
  std::uint16_t port = 0;
  // Set to "/" when the text has no path.
  std::string_view path;
};

struct WindowSettings {
  std::string_view label = "main";
  std::string_view page = "index.html";
  std::string_view title;
  // Content area in device-independent pixels.
  int width = 1180;
  int height = 760;
  int min_width = 900;
  int min_height = 620;
  bool centered = false;
  bool visible = true;
  bool focus = true;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool decorations = true;
  bool shadow = true;
  bool file_drop_taken_by_host = true;
  bool fullscreen = false;
  bool maximized = false;
  bool transparent = false;
  bool always_on_top = false;
  bool always_on_bottom = false;
  bool on_all_workspaces = false;
  bool content_protected = false;
  bool skip_taskbar = false;
  bool incognito = false;
  bool zoom_hotkeys = false;
  bool browser_extensions = false;
  bool secure_local_origin = false;
  bool autofill = true;
  bool javascript = true;
};

struct SecuritySettings {
  std::optional<std::string_view> content_security_policy;  // none
  bool extra_response_headers = false;
  bool local_file_protocol = false;
  bool isolation_layer = false;
  bool freeze_prototype = false;
};

struct DevelopmentSettings {
  WebUrl dev_url;
  std::string_view front_end_dist = "../dist";
};

struct PackagingSettings {
  std::vector<std::string_view> icons;
};

// Every member is a view, a vector of views or plain values, so nothing here owns characters. The
// text it views must stay alive for as long as the configuration is used.
struct AppConfiguration {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;
  // One entry for each window the application declares, each with its own label and page.
  std::vector<WindowSettings> windows;
  SecuritySettings security;
  DevelopmentSettings development;
  PackagingSettings packaging;
};

// Filled by parse_semantic_version. Each part is a full 64-bit unsigned value, so numbers larger
// than 32 bits are kept.
struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  // The defaulted equality compares major, minor and patch member by member. No ordering is
  // defined, so versions can be matched but not sorted.
  bool operator==(const SemanticVersion&) const = default;
};

struct PackageMetadata {
  std::string_view name;
  SemanticVersion version;
  std::string_view authors;
  std::string_view description;
  std::string_view package_name;
};

// "scheme://host[:port]/path" with a non-empty host; nothing for anything else.
std::optional<WebUrl> parse_web_url(std::string_view text) noexcept;
// "major.minor.patch", plain decimal numbers without leading zeros.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text) noexcept;

}  // namespace pagora::shell
