/*
 * Tests the application context built from the fixture asset table: the compiled-in product,
 * window and development settings, that the given table is taken over, the default icon's shape,
 * the permission groups, and the URL and version text parsers.
 */
#include "pagora/shell/app_context.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace pagora::shell {
// Declared here so each test can build a fresh fixture table to pass by value.
EmbeddedAssetTable make_fixture_asset_table();
}

namespace {

using namespace pagora::shell;

TEST(AppContext, HoldsTheCompiledInIdentityAndWindow) {
  auto context = build_app_context(make_fixture_asset_table());
  ASSERT_TRUE(context) << context.error();
  EXPECT_EQ(context->config.product_name, "KorvanePDF排版");
  EXPECT_EQ(context->config.version, "1.0.0");
  EXPECT_EQ(context->config.identifier, "com.ornix.pagora.desktop");
  ASSERT_EQ(context->config.windows.size(), 1u);
  const WindowSettings& w = context->config.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.page, "index.html");
  EXPECT_EQ(w.title, "KorvanePDF排版");
  EXPECT_EQ(std::pair(w.width, w.height), std::pair(1180, 760));
  EXPECT_EQ(std::pair(w.min_width, w.min_height), std::pair(900, 620));
  EXPECT_FALSE(w.centered);
  EXPECT_FALSE(w.maximized);
  EXPECT_FALSE(w.zoom_hotkeys);
  EXPECT_TRUE(w.file_drop_taken_by_host);
  EXPECT_FALSE(context->config.security.content_security_policy);
  EXPECT_FALSE(context->config.security.extra_response_headers);

  EXPECT_EQ(context->package.version, (SemanticVersion{1, 0, 0}));
  EXPECT_EQ(context->package.package_name, "pagora-desktop");
  EXPECT_EQ(context->config.development.dev_url.host, "127.0.0.1");
  EXPECT_EQ(context->config.development.dev_url.port, 1430);
}

TEST(AppContext, TakesOverTheTableItWasGiven) {
  auto context = build_app_context(make_fixture_asset_table());
  ASSERT_TRUE(context);
  ASSERT_TRUE(context->assets);
  // Equal data pointers show that the context iterates the same stored entries as a freshly made
  // fixture table, so the entries were not copied into new storage.
  EXPECT_EQ(context->assets->iter().data(), make_fixture_asset_table().iter().data());
  EXPECT_TRUE(context->assets->get("/index.html"));
}

TEST(AppContext, IconIsOpaque256Square) {
  const WindowIcon icon = default_window_icon();
  ASSERT_EQ(icon.width, 256u);
  ASSERT_EQ(icon.height, 256u);
  // 256 × 256 pixels × 4 RGBA bytes = 262144.
  ASSERT_EQ(icon.rgba.size(), 262144u);
  // Starting at 3 and stepping by 4 visits each pixel's alpha byte; every one must be fully
  // opaque.
  for (std::size_t i = 3; i < icon.rgba.size(); i += 4) ASSERT_EQ(icon.rgba[i], 255) << i;
}

TEST(AppContext, PermissionGroupsAndEmptyGrants) {
  auto context = build_app_context(make_fixture_asset_table());
  ASSERT_TRUE(context);
  const auto groups = context->authority.groups();
  ASSERT_EQ(groups.size(), 10u);
  EXPECT_EQ(groups.front().name, "core");
  // Sums the permission counts of the ten groups, starting from an unsigned zero so the lambda's
  // unsigned argument matches.
  const auto permissions = std::accumulate(groups.begin(), groups.end(), 0u,
                                           [](unsigned n, const PermissionGroup& g) { return n + g.permissions; });
  EXPECT_EQ(permissions, 326u);
  EXPECT_TRUE(context->authority.grants().empty());
}

TEST(Conversions, UrlAndVersionTexts) {
  EXPECT_TRUE(parse_web_url("http://127.0.0.1:1430/"));
  // These are refused in turn for a missing scheme, an empty host, a port above 65535 and user
  // info before the host.
  EXPECT_FALSE(parse_web_url("127.0.0.1:1430"));
  EXPECT_FALSE(parse_web_url("http://:80/"));
  EXPECT_FALSE(parse_web_url("http://host:99999/"));
  EXPECT_FALSE(parse_web_url("http://user@host/"));
  EXPECT_EQ(parse_semantic_version("10.20.3"), (SemanticVersion{10, 20, 3}));
  // A version needs exactly three non-empty, digit-only parts with no leading zero and no sign.
  for (std::string_view bad : {"1.0", "1.0.0.0", "01.0.0", "1.0.x", "", "1..0", "-1.0.0"}) {
    EXPECT_FALSE(parse_semantic_version(bad)) << bad;
  }
}

}  // namespace
