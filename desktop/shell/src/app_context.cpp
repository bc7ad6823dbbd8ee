/*
 * Assembles the application's fixed description from compiled-in constants: a configuration with
 * one main window, the development server address and icon list, package metadata built from the
 * parsed version, a PermissionAuthority over the permission groups and local origins, and the
 * embedded asset table moved to the heap. build_app_context does all the work, and
 * app_context_thread_body only forwards to it. The two parse steps are the only ways it can fail,
 * and each failure message names the constant that did not parse.
 */
#include "pagora/shell/app_context.hpp"

#include "pagora/shell/local_origin.hpp"

namespace pagora::shell {
namespace {

constexpr std::string_view product_name = "KorvanePDF排版";
constexpr std::string_view version_text = "1.0.0";
constexpr std::string_view identifier = "com.ornix.pagora.desktop";
constexpr std::string_view development_address = "http://127.0.0.1:1430/";

// Only label, page and title are set here; every other window setting keeps its WindowSettings
// default.
WindowSettings main_window() {
  WindowSettings w;
  w.label = "main";
  w.page = "index.html";
  w.title = product_name;
  return w;
}

// Core holds the default sets of the nine groups after it.
std::vector<PermissionGroup> permission_groups() {
  return {
      {"core", 0, 9},       {"application", 30, 8}, {"events", 8, 4},     {"images", 10, 5},
      {"menus", 44, 22},    {"paths", 16, 8},       {"resources", 2, 1},  {"tray", 24, 12},
      {"webviews", 36, 4},  {"windows", 156, 28},
  };
}

// The packaged local origin always comes first; only builds with PAGORA_DEVELOPMENT_BUILD defined
// also list development_origin.
std::vector<std::string> local_origins() {
  std::vector<std::string> origins{std::string(local_origin)};
#ifdef PAGORA_DEVELOPMENT_BUILD
  origins.emplace_back(development_origin);
#endif
  return origins;
}

}  // namespace

std::expected<AppContext, std::string> build_app_context(EmbeddedAssetTable table) {
  AppConfiguration config;
  config.product_name = product_name;
  config.version = version_text;
  config.identifier = identifier;
  config.windows.push_back(main_window());
  config.security = SecuritySettings{};
  auto dev_url = parse_web_url(development_address);
  if (!dev_url) return std::unexpected("development address is not a URL: " + std::string(development_address));
  config.development = DevelopmentSettings{*dev_url, "../dist"};
  config.packaging.icons = {"icons/icon.ico"};

  auto version = parse_semantic_version(version_text);
  if (!version) return std::unexpected("version is not a semantic version: " + std::string(version_text));
  PackageMetadata package{product_name, *version, "Ornix", "Pagora desktop host", "pagora-desktop"};

  PermissionAuthority authority(permission_groups(), {}, local_origins());
  return AppContext{std::move(config), package, default_window_icon(), std::move(authority),
                    std::make_unique<EmbeddedAssetTable>(table)};
}

std::expected<AppContext, std::string> app_context_thread_body(EmbeddedAssetTable table) {
  return build_app_context(table);
}

}  // namespace pagora::shell
