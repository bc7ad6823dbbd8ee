/*
 * Tests how a request path is turned into a stored asset key. resolve_asset_request is run against
 * an in-memory Assets fake, percent_decode_lossy is checked on escapes and bad UTF-8, and uri_path
 * is checked on cutting a URI down to its path.
 */
#include "pagora/shell/asset_request.hpp"

#include <gtest/gtest.h>

#include <map>

namespace {

using pagora::shell::Assets;

class FakeAssets final : public Assets {
 public:
  // Each file's bytes are its own key text, so the served body shows which key answered.
  explicit FakeAssets(std::vector<std::string> keys) {
    for (auto& k : keys) files_[k] = std::vector<std::uint8_t>(k.begin(), k.end());
  }
  std::optional<std::vector<std::uint8_t>> get(std::string_view key) const override {
    auto it = files_.find(std::string(key));
    if (it == files_.end()) return std::nullopt;
    return it->second;
  }
  // The resolver tests rely only on get, so listing and hashes stay empty.
  std::span<const pagora::shell::StoredAsset> iter() const override { return {}; }
  std::vector<pagora::shell::SourceHash> csp_hashes(std::string_view) const override { return {}; }

 private:
  std::map<std::string, std::vector<std::uint8_t>> files_;
};

struct RequestCase {
  std::string_view request;
  std::string_view key;  // empty: not answered
  std::string_view type;
};

// Lets gtest name a failing parameter by its request text instead of raw bytes.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << '"' << c.request << '"'; }

class ResolveAssetRequest : public testing::TestWithParam<RequestCase> {};

TEST_P(ResolveAssetRequest, AnswersFromTheKeyOrAFallback) {
  const FakeAssets assets({"/index.html", "/assets/app.js", "/assets/app.css", "/about.html", "/docs/index.html",
                           "/café.css", "/a/b.js", "/\xEF\xBF\xBD\xEF\xBF\xBDx.css"});
  const RequestCase& c = GetParam();
  auto served = pagora::shell::resolve_asset_request(assets, c.request);
  ASSERT_TRUE(served);
  EXPECT_EQ(served->key, c.key);
  // Comparing the body with the key checks that the bytes came from the same entry the resolver
  // reports.
  EXPECT_EQ(std::string(served->bytes.begin(), served->bytes.end()), c.key);
  EXPECT_EQ(served->content_type, c.type);
}

INSTANTIATE_TEST_SUITE_P(Paths, ResolveAssetRequest, testing::Values(
    RequestCase{"/", "/index.html", "text/html"},
    RequestCase{"", "/index.html", "text/html"},
    RequestCase{"/index.html", "/index.html", "text/html"},
    RequestCase{"/index.html/", "/index.html", "text/html"},
    RequestCase{"/assets/app.js", "/assets/app.js", "text/javascript"},
    RequestCase{"/assets/app.css", "/assets/app.css", "text/css"},
    RequestCase{"//assets///app.js", "/assets/app.js", "text/javascript"},
    RequestCase{"/assets/%61pp.js", "/assets/app.js", "text/javascript"},
    RequestCase{"/a%2Fb.js", "/a/b.js", "text/javascript"},
    RequestCase{"/caf%C3%A9.css", "/café.css", "text/css"},
    RequestCase{"/%FF%FEx.css", "/\xEF\xBF\xBD\xEF\xBF\xBDx.css", "text/css"},
    RequestCase{"/about", "/about.html", "text/html"},
    RequestCase{"/docs", "/docs/index.html", "text/html"},
    RequestCase{"/docs/", "/docs/index.html", "text/html"},
    RequestCase{"/ASSETS/APP.JS", "/index.html", "text/html"},
    RequestCase{"/favicon.ico", "/index.html", "text/html"},
    RequestCase{"/assets", "/index.html", "text/html"},
    RequestCase{"/assets/app.js//", "/assets/app.js", "text/javascript"}));

// With no /index.html there is no fallback, so both the root and an unknown path give no answer at
// all.
TEST(ResolveAssetRequest, NothingWhenNoFallbackIsPresent) {
  const FakeAssets assets({"/assets/app.js"});
  EXPECT_FALSE(pagora::shell::resolve_asset_request(assets, "/"));
  EXPECT_FALSE(pagora::shell::resolve_asset_request(assets, "/missing.js"));
}

TEST(PercentDecode, InvalidUtf8BecomesReplacementCharacters) {
  // Bad bytes are replaced, not dropped: a truncated sequence gives one U+FFFD, while over-long,
  // surrogate and out-of-range forms give one per byte. Text that only resembles an escape is
  // kept.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"plain", "plain"},
      {"%41%42", "AB"},
      {"%zz%4", "%zz%4"},                        // not escapes: kept as written
      {"%E2%82%AC", "\xE2\x82\xAC"},             // euro sign
      {"%E2%82", "\xEF\xBF\xBD"},                // cut short: one replacement
      {"%C0%AF", "\xEF\xBF\xBD\xEF\xBF\xBD"},    // over-long form: one per byte
      {"%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"%F4%90%80%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
      {"a%00b", std::string_view("a\0b", 3)},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(pagora::shell::percent_decode_lossy(in), out) << in;
}

// The path keeps its percent escapes. With no slash after the authority the path is empty, even
// when a query holds a slash.
TEST(UriPath, TakesThePathWithoutQueryOrFragment) {
  EXPECT_EQ(pagora::shell::uri_path("pagora://localhost/assets/x.js?v=1#top"), "/assets/x.js");
  EXPECT_EQ(pagora::shell::uri_path("pagora://localhost/"), "/");
  EXPECT_EQ(pagora::shell::uri_path("pagora://localhost"), "");
  EXPECT_EQ(pagora::shell::uri_path("pagora://localhost?x/y"), "");
  EXPECT_EQ(pagora::shell::uri_path("pagora://localhost/a%20b"), "/a%20b");
}

}  // namespace
