/*
 * Tests parsing of a bridge request's JSON into id, command, args and token, and the text of the
 * ok and error replies built for an id.
 */
#include "pagora/shell/bridge_message.hpp"

#include <gtest/gtest.h>

namespace {

using namespace pagora::shell;

TEST(BridgeMessage, ReadsTheFourMembers) {
  auto r = parse_bridge_request(R"({"id":7,"command":"render_thumbnail","args":{"pageIndex":3},"token":"ab"})");
  ASSERT_TRUE(r);
  EXPECT_EQ(pagora::json::to_json(r->id), "7");
  EXPECT_EQ(r->command, "render_thumbnail");
  EXPECT_EQ(pagora::json::to_json(r->args), R"({"pageIndex":3})");
  EXPECT_EQ(r->token, "ab");
}

TEST(BridgeMessage, MissingArgsAreAnEmptyObject) {
  auto r = parse_bridge_request(R"({"id":"x","command":"document_state"})");
  ASSERT_TRUE(r);
  EXPECT_EQ(pagora::json::to_json(r->args), "{}");
  EXPECT_EQ(r->token, "");
}

TEST(BridgeMessage, MalformedMessagesAreFaultsWithWhatIdCouldBeRead) {
  // The id is kept whenever it is a readable scalar, even if the command is missing or not a
  // string. Non-object text, an object id, a missing id and truncated JSON all leave it null.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "null"},
      {"[1,2]", "null"},
      {R"({"command":"x"})", "null"},
      {R"({"id":{},"command":"x"})", "null"},
      {R"({"id":4})", "4"},
      {R"({"id":4,"command":5})", "4"},
      {R"({"id":4,"command":"x",)", "null"},
  };
  for (const auto& [text, id] : cases) {
    auto r = parse_bridge_request(text);
    ASSERT_FALSE(r) << text;
    EXPECT_EQ(pagora::json::to_json(r.error().id), id) << text;
    EXPECT_TRUE(r.error().error.starts_with("pagora-bridge-malformed-request: ")) << r.error().error;
  }
}

TEST(BridgeMessage, RepliesCarryTheValueOrTheErrorText) {
  const pagora::json::Value id{pagora::json::Number{std::uint64_t{12}}};
  // The ok value is inserted as raw JSON text, while the error text is JSON-escaped (quote,
  // backslash, newline) and non-ASCII is kept as is.
  EXPECT_EQ(bridge_reply_ok(id, R"({"status":"empty"})"), R"({"id":12,"ok":{"status":"empty"}})");
  EXPECT_EQ(bridge_reply_ok(id, "null"), R"({"id":12,"ok":null})");
  EXPECT_EQ(bridge_reply_error(id, "pagora-x: \"quoted\" \\ 页\n"), R"({"id":12,"error":"pagora-x: \"quoted\" \\ 页\n"})");
}

}  // namespace
