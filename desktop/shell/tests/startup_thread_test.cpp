/*
 * Tests obtain_app_context. It must run the given builder once, on a thread other than the
 * caller's, with a stack of at least startup_stack_bytes and the name startup_thread_name. It then
 * returns the built context, or a context_failed error carrying the builder's message unchanged.
 */
#include "pagora/shell/startup_thread.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

namespace pagora::shell {
EmbeddedAssetTable make_fixture_asset_table();
}

namespace {

using namespace pagora::shell;

TEST(StartupThread, BuildsTheContextOnAnEightMebibyteThread) {
  std::size_t stack = 0;
  std::string name;
  int calls = 0;
  const pthread_t main_thread = pthread_self();
  bool other_thread = false;
  auto context = obtain_app_context(make_fixture_asset_table(), [&](EmbeddedAssetTable table) {
    ++calls;
    other_thread = !pthread_equal(pthread_self(), main_thread);
    pthread_attr_t attr;
    // pthread_getattr_np and pthread_getname_np are GNU extensions. The 16-byte buffer fits a
    // Linux thread name of up to 15 characters plus its terminator.
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    char buf[16] = {};
    pthread_getname_np(pthread_self(), buf, sizeof buf);
    name = buf;
    // After measuring, the lambda hands over to the real body, so the returned context is a
    // working one whose assets can be checked.
    return app_context_thread_body(table);
  });
  ASSERT_TRUE(context);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(other_thread);
  EXPECT_GE(stack, startup_stack_bytes);
  EXPECT_EQ(name, startup_thread_name);
  EXPECT_TRUE(context->assets->get("/index.html"));
}

TEST(StartupThread, FailureOfTheBuildIsHandedBack) {
  auto context = obtain_app_context(make_fixture_asset_table(), [](EmbeddedAssetTable) {
    // The builder fails with a set message, which must come back unchanged with the context_failed
    // kind.
    return std::expected<AppContext, std::string>(std::unexpected("version is not a semantic version: x"));
  });
  ASSERT_FALSE(context);
  EXPECT_EQ(context.error().kind, StartupFailure::Kind::context_failed);
  EXPECT_EQ(context.error().message, "version is not a semantic version: x");
}

}  // namespace
