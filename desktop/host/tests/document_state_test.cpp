/*
 * Tests the lock on PagoraDesktopState's document. lock_document gives access that reads and
 * replaces the open document, and each lock is released when its access object leaves scope. A
 * holder that throws, including a locked hook, poisons the lock for good, while exceptions raised
 * outside any holder leave it usable.
 */
#include "pagora_desktop/document_state.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace pagora::desktop {
namespace {

// A minimal open document holding the four bytes of a PDF header, a name and a page count; these
// tests only examine its name and page count.
OpenPdfDocument document(std::string name, std::uint32_t pages) {
  return OpenPdfDocument{{'%', 'P', 'D', 'F'}, std::move(name), "/docs/" + name, pages, std::nullopt};
}

TEST(DocumentLock, StartsEmptyAndReplacesWholeDocuments) {
  PagoraDesktopState state;
  {
    auto access = state.lock_document();
    ASSERT_TRUE(access.has_value());
    // A new state holds no document.
    EXPECT_EQ(access->document(), nullptr);
    access->replace(document("a.pdf", 3));
  }
  {
    auto access = state.lock_document();
    ASSERT_TRUE(access.has_value());
    access->replace(document("b.pdf", 5));
    ASSERT_NE(access->document(), nullptr);
    EXPECT_EQ(access->document()->name, "b.pdf");
    EXPECT_EQ(access->document()->page_count, 5u);
  }
  // Each of the two blocks took the lock once.
  EXPECT_EQ(state.lock_count(), 2u);
}

TEST(DocumentLock, AnEarlyReturnReleasesIt) {
  PagoraDesktopState state;
  // The lambda returns while its access is still alive; the second call succeeds only if leaving
  // the lambda released the first lock.
  const auto take_and_return = [&state]() -> bool {
    auto access = state.lock_document();
    return access.has_value();
  };
  EXPECT_TRUE(take_and_return());
  EXPECT_TRUE(take_and_return());
}

TEST(DocumentLock, IsPoisonedForGoodByAHolderThatThrows) {
  PagoraDesktopState state;
  // The temporary access is released at the end of this full expression.
  state.lock_document()->replace(document("a.pdf", 3));
  EXPECT_THROW(
      {
        auto access = state.lock_document();
        ASSERT_TRUE(access.has_value());
        throw std::runtime_error("body failed");
      },
      std::runtime_error);
  // Looping twice shows the poisoning persists after a failed attempt.
  for (int i = 0; i < 2; ++i) {
    auto access = state.lock_document();
    ASSERT_FALSE(access.has_value());
    EXPECT_EQ(access.error(), "pagora-document-state-lock-poisoned");
  }
}

TEST(DocumentLock, ThrowingWithoutHoldingItDoesNotPoison) {
  PagoraDesktopState state;
  try {
    { auto access = state.lock_document(); }
    throw std::runtime_error("after the lock was released");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(state.lock_document().has_value());
}

TEST(DocumentLock, ALockTakenWhileAnotherErrorUnwindsIsReleasedNormally) {
  PagoraDesktopState state;
  struct TakesLockInDestructor {
    PagoraDesktopState& state;
    // This destructor runs during unwinding of an unrelated exception, yet its own lock is
    // released normally and not poisoned.
    ~TakesLockInDestructor() { auto access = state.lock_document(); }  // released normally
  };
  try {
    TakesLockInDestructor guard{state};
    throw std::runtime_error("unrelated");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(state.lock_document().has_value());
}

TEST(DocumentLock, ALockedHookThatThrowsPoisonsIt) {
  PagoraDesktopState state;
  // The hook throws from within lock_document while the lock is held, which poisons it; clearing
  // the hook afterwards does not undo the poisoning.
  state.set_locked_hook([] { throw std::runtime_error("injected"); });
  EXPECT_THROW((void)state.lock_document(), std::runtime_error);
  state.set_locked_hook(nullptr);
  EXPECT_FALSE(state.lock_document().has_value());
}

}  // namespace
}  // namespace pagora::desktop
