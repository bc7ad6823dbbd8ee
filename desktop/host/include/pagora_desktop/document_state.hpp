// The program's one managed state: the open document behind a lock that can be poisoned.
#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pagora::desktop {

// Device and inode of an opened file, so that no export is written over it.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct OpenPdfDocument {
  std::vector<std::uint8_t> bytes;  // the whole file as read
  std::string name;                 // last path component, or "document.pdf"
  std::string path;                 // display form of the chosen path
  std::uint32_t page_count = 0;
  std::optional<FileIdentity> file;  // the file the bytes came from
};

inline constexpr const char* kLockPoisonedError = "pagora-document-state-lock-poisoned";

class PagoraDesktopState;

// Exclusive access to the document slot. Released when it goes out of scope; when that
// happens while an exception unwinds, the lock is poisoned for the rest of the run.
class DocumentAccess {
 public:
  DocumentAccess(DocumentAccess&& other) noexcept = default;
  DocumentAccess& operator=(DocumentAccess&&) = delete;
  DocumentAccess(const DocumentAccess&) = delete;
  DocumentAccess& operator=(const DocumentAccess&) = delete;
  ~DocumentAccess();

  const OpenPdfDocument* document() const noexcept;
  // Replaces the open document; the old one is released while the lock is held.
  void replace(OpenPdfDocument document);

 private:
  friend class PagoraDesktopState;
  explicit DocumentAccess(PagoraDesktopState& state);

  std::unique_lock<std::mutex> lock_;
  PagoraDesktopState* state_;
  int unwinding_at_entry_;
};

class PagoraDesktopState {
 public:
  PagoraDesktopState() = default;
  PagoraDesktopState(const PagoraDesktopState&) = delete;
  PagoraDesktopState& operator=(const PagoraDesktopState&) = delete;

  // Waits for the lock; fails with kLockPoisonedError once a holder has ended abnormally.
  std::expected<DocumentAccess, std::string> lock_document();

  // How often lock_document was called, for tests and traces.
  std::uint64_t lock_count() const noexcept { return lock_count_.load(std::memory_order_relaxed); }

  // Fault injection for tests: called each time the lock has been taken, while it is held.
  // A hook that throws makes the command end abnormally with the lock held.
  void set_locked_hook(std::function<void()> hook) { locked_hook_ = std::move(hook); }

 private:
  friend class DocumentAccess;

  std::mutex mutex_;
  bool poisoned_ = false;  // guarded by mutex_; never cleared
  std::optional<OpenPdfDocument> slot_;
  std::atomic<std::uint64_t> lock_count_{0};
  std::function<void()> locked_hook_;
};

}  // namespace pagora::desktop
