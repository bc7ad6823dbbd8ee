/*
 * Tests PermissionAuthority. check returns dispatch or not_allowed for a call described by
 * command, window label, page URI and token flag. is_local tells whether a URI belongs to a listed
 * origin. The constructor's second argument holds grants as command, window and origin, and the
 * third lists accepted origins. A plain command passes from an own-origin page with a token even
 * if no handler knows it. Commands starting with "plugin:" and containing "|" pass only with a
 * matching grant.
 */
#include "pagora/shell/permission_authority.hpp"

#include "pagora/shell/local_origin.hpp"

#include <gtest/gtest.h>

namespace {

using namespace pagora::shell;

struct CallCase {
  std::string_view command;
  std::string_view page_uri;
  bool token;
  CallVerdict verdict;
};

// Names each case by command and page in test output, and marks calls without a token.
void PrintTo(const CallCase& c, std::ostream* os) { *os << c.command << " from " << c.page_uri << (c.token ? "" : " without token"); }

class PermissionCheck : public testing::TestWithParam<CallCase> {};

TEST_P(PermissionCheck, OnlyOwnOriginProgramCallsPass) {
  // No grants, and only the local origin is accepted.
  const PermissionAuthority authority({}, {}, {std::string(local_origin)});
  const CallCase& c = GetParam();
  EXPECT_EQ(authority.check({c.command, "main", c.page_uri, c.token}), c.verdict)
      << c.command << " from " << c.page_uri;
}

// Scheme and host match without regard to case. Userinfo, a port, a longer host, another scheme,
// about:blank and an empty URI are all refused. "plugin:window" has no "|" and passes like a plain
// command.
INSTANTIATE_TEST_SUITE_P(Calls, PermissionCheck, testing::Values(
    CallCase{"document_state", "pagora://localhost/index.html", true, CallVerdict::dispatch},
    CallCase{"no_such_command", "pagora://localhost/", true, CallVerdict::dispatch},  // the dispatcher says not found
    CallCase{"document_state", "PAGORA://LOCALHOST/index.html", true, CallVerdict::dispatch},
    CallCase{"document_state", "pagora://localhost/index.html", false, CallVerdict::not_allowed},
    CallCase{"document_state", "pagora://localhost.evil/index.html", true, CallVerdict::not_allowed},
    CallCase{"document_state", "pagora://evil@localhost/", true, CallVerdict::not_allowed},
    CallCase{"document_state", "pagora://localhost:8080/", true, CallVerdict::not_allowed},
    CallCase{"document_state", "http://localhost/index.html", true, CallVerdict::not_allowed},
    CallCase{"document_state", "http://127.0.0.1:1430/", true, CallVerdict::not_allowed},
    CallCase{"document_state", "about:blank", true, CallVerdict::not_allowed},
    CallCase{"document_state", "", true, CallVerdict::not_allowed},
    CallCase{"plugin:window|close", "pagora://localhost/index.html", true, CallVerdict::not_allowed},
    CallCase{"plugin:app|version", "pagora://localhost/index.html", true, CallVerdict::not_allowed},
    CallCase{"plugin:window", "pagora://localhost/index.html", true, CallVerdict::dispatch}));

TEST(PermissionCheck, ABuiltInCommandPassesOnlyWithAGrant) {
  // The grant gives plugin:window|close to the window "main" on the local origin. Another window,
  // or another plugin command, is still refused.
  const PermissionAuthority authority({}, {{"plugin:window|close", "main", "pagora://localhost"}},
                                      {std::string(local_origin)});
  EXPECT_EQ(authority.check({"plugin:window|close", "main", "pagora://localhost/x", true}), CallVerdict::dispatch);
  EXPECT_EQ(authority.check({"plugin:window|close", "other", "pagora://localhost/x", true}), CallVerdict::not_allowed);
  EXPECT_EQ(authority.check({"plugin:window|hide", "main", "pagora://localhost/x", true}), CallVerdict::not_allowed);
}

TEST(PermissionCheck, DevelopmentOriginOnlyWhenListed) {
  // Listing the development origin admits its exact port only. 1431 is refused while 1430 passes.
  const PermissionAuthority dev({}, {}, {std::string(local_origin), std::string(development_origin)});
  EXPECT_EQ(dev.check({"document_state", "main", "http://127.0.0.1:1430/", true}), CallVerdict::dispatch);
  EXPECT_EQ(dev.check({"document_state", "main", "http://127.0.0.1:1431/", true}), CallVerdict::not_allowed);
}

// The window lets a frame navigate only to pages of the own origin.
TEST(PermissionCheck, OnlyOwnOriginPagesAreLocal) {
  const PermissionAuthority authority({}, {}, {std::string(local_origin)});
  for (const char* uri : {"pagora://localhost/index.html", "pagora://localhost/index.html?x#y", "PAGORA://LocalHost/"}) {
    EXPECT_TRUE(authority.is_local(uri)) << uri;
  }
  // These are refused: pages of other schemes, URIs that only contain the own origin in a
  // fragment, path or script, an explicit port, a longer host, and a single slash after the
  // scheme.
  for (const char* uri : {"about:blank", "about:srcdoc", "about:blank#pagora://localhost/", "ABOUT:BLANK",
                          "data:text/html,x", "blob:pagora://localhost/0b5e", "file:///etc/passwd",
                          "javascript:'pagora://localhost/'", "http://127.0.0.1:1430/", "pagora://localhost:1/",
                          "pagora://localhost.other/", "pagora:/localhost/", ""}) {
    EXPECT_FALSE(authority.is_local(uri)) << uri;
  }
}

TEST(PermissionCheck, RefusalNamesTheCommand) {
  // A refusal is a fixed prefix followed by the command's name.
  EXPECT_EQ(not_allowed_error("plugin:window|close"), "pagora-command-not-allowed: plugin:window|close");
}

}  // namespace
