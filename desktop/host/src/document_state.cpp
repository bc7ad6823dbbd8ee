/*
 * Guards the open document behind the state's mutex. lock_document counts each attempt, takes the
 * lock through a DocumentAccess, and refuses access once the state is poisoned. An access whose
 * holder leaves because of a new exception poisons the state for every later caller.
 */
#include "pagora_desktop/document_state.hpp"

#include <exception>

namespace pagora::desktop {

DocumentAccess::DocumentAccess(PagoraDesktopState& state)
    : lock_(state.mutex_), state_(&state), unwinding_at_entry_(std::uncaught_exceptions()) {}

DocumentAccess::~DocumentAccess() {
  // A moved-from access no longer owns the lock, so only the access that still holds it can
  // poison. Comparing against the count taken at entry ignores exceptions that were already in
  // flight when the access was made.
  if (lock_.owns_lock() && std::uncaught_exceptions() > unwinding_at_entry_) state_->poisoned_ = true;
}

const OpenPdfDocument* DocumentAccess::document() const noexcept {
  return state_->slot_ ? &*state_->slot_ : nullptr;
}

void DocumentAccess::replace(OpenPdfDocument document) { state_->slot_ = std::move(document); }

std::expected<DocumentAccess, std::string> PagoraDesktopState::lock_document() {
  lock_count_.fetch_add(1, std::memory_order_relaxed);
  DocumentAccess access(*this);
  if (poisoned_) return std::unexpected(std::string(kLockPoisonedError));
  if (locked_hook_) locked_hook_();
  return access;
}

}  // namespace pagora::desktop
