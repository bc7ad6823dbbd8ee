/*
 * Checks open_external_url against a recording LinkOpener: each accepted link reaches the opener
 * trimmed and exactly once, and each rejected one never reaches it. The last test runs the
 * GIO-backed opener where it can find no handler, to see that its failure comes back as text.
 */
#include <gtest/gtest.h>
#include "printable.hpp"

#include <string>
#include <vector>

#include "link_command.hpp"
#include "pagora_desktop/linux_platform.hpp"
#include "temp_folder.hpp"

namespace pagora::desktop {
namespace {

class FakeLinks final : public LinkOpener {
 public:
  // The link is recorded before failing, so a test can see it was handed over even when opening
  // fails.
  std::expected<void, std::string> open_link(std::string_view url) override {
    opened.emplace_back(url);
    if (fail) return std::unexpected(std::string("no browser"));
    return {};
  }
  std::vector<std::string> opened;
  bool fail = false;
};

struct LinkCase {
  std::string text;
  std::string opened;  // the link handed to the opener, or empty
  std::string error;
};

void PrintTo(const LinkCase& c, std::ostream* out) {
  *out << testing_text::quoted(c.text);
}

class LinkCheckTest : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkCheckTest, OpensOnlyWellFormedWebLinks) {
  FakeLinks links;
  const auto result = open_external_url(GetParam().text, links);
  if (GetParam().error.empty()) {
    ASSERT_TRUE(result.has_value()) << result.error();
    // Exactly one link, the expected trimmed one, must reach the opener.
    EXPECT_EQ(links.opened, std::vector<std::string>{GetParam().opened});
  } else {
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), GetParam().error);
    EXPECT_TRUE(links.opened.empty());
  }
}

const std::string kScheme = "pagora-open-url-invalid-scheme";

// Surrounding whitespace is trimmed first, while a newline inside the link is refused as a control
// character. Non-ASCII paths and bracketed IPv6 hosts pass unchanged. Only lowercase http and
// https schemes pass, and then the host, control characters, URL form and percent-encoding each
// get their own message.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkCheckTest,
    testing::Values(
        LinkCase{"https://example.com/a?b=c#d", "https://example.com/a?b=c#d", ""},
        LinkCase{" \n\thttp://example.com/\r\n\xE3\x80\x80", "http://example.com/", ""},
        LinkCase{"https://zh.wikipedia.org/wiki/中文", "https://zh.wikipedia.org/wiki/中文", ""},
        LinkCase{"http://[::1]:8080/x", "http://[::1]:8080/x", ""},
        LinkCase{"HTTPS://example.com", "", kScheme},
        LinkCase{"ftp://example.com", "", kScheme},
        LinkCase{"mailto:a@example.com", "", kScheme},
        LinkCase{"file:///etc/passwd", "", kScheme},
        LinkCase{"example.com", "", kScheme},
        LinkCase{"", "", kScheme},
        LinkCase{"   ", "", kScheme},
        LinkCase{"http://", "", "pagora-open-url-failed: the link names no host"},
        LinkCase{"http:///path", "", "pagora-open-url-failed: the link names no host"},
        LinkCase{"https://example.com/a\nb", "", "pagora-open-url-failed: the link holds control characters"},
        LinkCase{"https://example.com/\x7f", "", "pagora-open-url-failed: the link holds control characters"},
        LinkCase{"https://exa mple.com", "", "pagora-open-url-failed: the link is not a well-formed URL"},
        LinkCase{"https://example.com/\"><script>", "", "pagora-open-url-failed: the link is not a well-formed URL"},
        LinkCase{"https://example.com/%zz", "", "pagora-open-url-failed: Invalid %-encoding in URI"}));

// The opener's own error text follows the pagora-open-url-failed prefix.
TEST(LinkOpen, TheOpenersFailureIsNamed) {
  FakeLinks links;
  links.fail = true;
  const auto result = open_external_url("https://example.com", links);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), "pagora-open-url-failed: no browser");
}

TEST(GioLinkOpener, ReportsGiosOwnFailureWhenNoBrowserIsKnown) {
  // With empty XDG folders GIO knows no handler for https, so nothing is launched.
  auto empty = TempFolder::create("pagora-xdg-test-");
  ASSERT_TRUE(empty.has_value());
  // These setenv calls change the whole test process's environment and are not restored
  // afterwards.
  for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
    ::setenv(name, empty->path().c_str(), 1);
  }
  ::setenv("GIO_USE_PORTALS", "0", 1);
  GioLinkOpener opener;
  const auto opened = opener.open_link("https://example.com/");
  ASSERT_FALSE(opened.has_value());
  // Only that some text comes back is checked, since GIO words it.
  EXPECT_FALSE(opened.error().empty());
}

}  // namespace
}  // namespace pagora::desktop
