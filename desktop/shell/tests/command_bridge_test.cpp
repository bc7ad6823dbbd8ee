/*
 * Tests CommandBridge against a FakeHandler. Every message must get exactly one reply. Calls
 * refused for token, origin, command name or bad JSON must never reach dispatch. A call arriving
 * while a command runs must wait until that command answers. Hold-end callbacks must fire only for
 * calls that were looked up. The exchanges in a shared JSON fixture file must reproduce exactly.
 */
#include "pagora/shell/command_bridge.hpp"

#include "pagora/shell/local_origin.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

namespace {

using namespace pagora::shell;

constexpr std::string_view own_page = "pagora://localhost/index.html";

// Returning false for an unknown name makes the bridge reply with not_found_error; std::less<>
// lets the map be searched with a string_view key.
class FakeHandler final : public CommandHandler {
 public:
  std::map<std::string, std::function<void(const pagora::json::Value&, CallResponder&)>, std::less<>> commands;
  std::vector<std::string> dispatched;

  bool dispatch(std::string_view name, const pagora::json::Value& args, CallResponder& r) noexcept override {
    auto it = commands.find(name);
    if (it == commands.end()) return false;
    dispatched.emplace_back(name);
    it->second(args, r);
    return true;
  }
  std::string not_found_error(std::string_view name) const override {
    return "pagora-command-not-found: `" + std::string(name) + "`";
  }
};

class CommandBridgeTest : public testing::Test {
 protected:
  // echo answers with its args, fail rejects with args.text, silent never answers, and twice
  // answers two times.
  CommandBridgeTest() {
    handler.commands["echo"] = [](const pagora::json::Value& args, CallResponder& r) {
      r.resolve(pagora::json::to_json(args));
    };
    handler.commands["fail"] = [](const pagora::json::Value& args, CallResponder& r) {
      r.reject(*args.as_object()->at("text").as_string());
    };
    handler.commands["silent"] = [](const pagora::json::Value&, CallResponder&) {};
    handler.commands["twice"] = [](const pagora::json::Value&, CallResponder& r) {
      r.resolve("1");
      r.resolve("2");
    };
  }

  // Sends one message and returns every reply it produced.
  std::vector<std::string> call(std::string_view message, std::string_view page = own_page) {
    std::vector<std::string> replies;
    bridge.handle(message, page, [&replies](std::string reply) noexcept { replies.push_back(std::move(reply)); });
    return replies;
  }
  // Builds a request with id 1; the default token matches the one given to the bridge below.
  std::string message(std::string_view command, std::string_view args = "{}", std::string_view token = "t0k3n") {
    return R"({"id":1,"command":")" + std::string(command) + R"(","args":)" + std::string(args) + R"(,"token":")" +
           std::string(token) + R"("})";
  }

  FakeHandler handler;
  // Built with local_origin as its only listed origin, which own_page belongs to.
  PermissionAuthority authority{{}, {}, {std::string(local_origin)}};
  CommandBridge bridge{authority, handler, "t0k3n", "main"};
};

TEST_F(CommandBridgeTest, EveryMessageGetsExactlyOneReply) {
  // Command names match exactly, so "Echo" and "echo " are not found. A "plugin:" name or a wrong
  // or empty token is not allowed. A handler that never answers gets a failure, and a second
  // answer is dropped.
  const std::pair<std::string, std::string> cases[] = {
      {message("echo", R"({"a":[1,"页"]})"), R"({"id":1,"ok":{"a":[1,"页"]}})"},
      {message("fail", R"({"text":"pagora-x: \"q\" \\ 页"})"), R"({"id":1,"error":"pagora-x: \"q\" \\ 页"})"},
      {message("Echo"), R"({"id":1,"error":"pagora-command-not-found: `Echo`"})"},
      {message("echo "), R"({"id":1,"error":"pagora-command-not-found: `echo `"})"},
      {message("plugin:window|close"), R"({"id":1,"error":"pagora-command-not-allowed: plugin:window|close"})"},
      {message("echo", "{}", "wrong"), R"({"id":1,"error":"pagora-command-not-allowed: echo"})"},
      {message("echo", "{}", ""), R"({"id":1,"error":"pagora-command-not-allowed: echo"})"},
      {message("silent"), R"({"id":1,"error":"pagora-command-failed: `silent` gave no answer"})"},
      {message("twice"), R"({"id":1,"ok":1})"},
  };
  for (const auto& [text, reply] : cases) {
    EXPECT_EQ(call(text), std::vector<std::string>{reply}) << text;
  }
}

TEST_F(CommandBridgeTest, RefusedCallsReachNoDispatcher) {
  call(message("plugin:window|close"));
  call(message("echo", "{}", "guess"));
  // A host that merely begins with "localhost" is refused like a foreign site.
  call(message("echo"), "pagora://localhost.other/index.html");
  call(message("echo"), "https://example.invalid/");
  call("not json");
  EXPECT_TRUE(handler.dispatched.empty());
  // A refused call is still answered, exactly once.
  EXPECT_EQ(call(message("echo"), "https://example.invalid/").size(), 1u);
}

TEST_F(CommandBridgeTest, MalformedMessageIsAnsweredOnce) {
  auto replies = call("{\"id\":9,\"command\":7}");
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_TRUE(replies[0].starts_with(R"({"id":9,"error":"pagora-bridge-malformed-request: )")) << replies[0];
}

// A call that arrives while a command waits in a dialog is answered after that command.
TEST_F(CommandBridgeTest, CallDuringARunningCommandWaitsForIt) {
  std::vector<std::string> replies;
  auto sink = [&replies](std::string reply) noexcept { replies.push_back(std::move(reply)); };
  handler.commands["dialog"] = [&](const pagora::json::Value&, CallResponder& r) {
    // The nested call arrives while "dialog" is still running, so echo's reply cannot come yet.
    bridge.handle(R"({"id":2,"command":"echo","args":[],"token":"t0k3n"})", own_page, sink);
    EXPECT_TRUE(replies.empty());
    r.resolve("null");
  };
  bridge.handle(R"({"id":1,"command":"dialog","token":"t0k3n"})", own_page, sink);
  EXPECT_EQ(replies, (std::vector<std::string>{R"({"id":1,"ok":null})", R"({"id":2,"ok":[]})"}));
  EXPECT_EQ(handler.dispatched, (std::vector<std::string>{"dialog", "echo"}));
}

// A refusal is answered at once and holds nothing; a command's answer ends a hold.
TEST_F(CommandBridgeTest, OnlyCommandsThatRanEndAHold) {
  int holds = 0;
  bridge.when_hold_ends([&holds](auto) noexcept { ++holds; });
  call(message("echo", "{}", "guess"));
  call("not json");
  EXPECT_EQ(holds, 0);
  call(message("echo"));
  // An unknown name passes the checks and is looked up, so its not-found reply ends a hold,
  // bringing the count to two.
  call(message("nothing-by-this-name"));
  EXPECT_EQ(holds, 2);
}

// The exchanges the page's bridge script is written against.
TEST_F(CommandBridgeTest, SharedExchangeFixtures) {
  std::ifstream in(std::string(PAGORA_SHELL_TEST_DATA) + "/bridge_exchanges.json");
  auto cases = pagora::json::parse_value(std::string(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(cases && cases->as_array()) << "bridge_exchanges.json";
  for (const pagora::json::Value& c : *cases->as_array()) {
    const auto& object = *c.as_object();
    std::string request = pagora::json::to_json(object.at("request"));
    // Swaps the first "TOKEN" placeholder (seven characters with its quotes) for the bridge's
    // token.
    if (auto at = request.find("\"TOKEN\""); at != std::string::npos) request.replace(at, 7, "\"t0k3n\"");
    const auto replies = call(request);
    ASSERT_EQ(replies.size(), 1u) << request;
    auto reply = pagora::json::parse_value(replies[0]);
    ASSERT_TRUE(reply) << replies[0];
    EXPECT_EQ(*reply, object.at("reply")) << *object.at("note").as_string();
  }
}

TEST(BridgeToken, FreshEachTime) {
  const std::string a = make_bridge_token(), b = make_bridge_token();
  // 64 lowercase hex digits encode 32 bytes.
  EXPECT_EQ(a.size(), 64u);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
