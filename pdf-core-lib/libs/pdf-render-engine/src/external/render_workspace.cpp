/*
 * Creates a fresh mode-0700 folder under the temporary directory, named from the process id and a
 * nanosecond count, and deletes the whole tree in the destructor. write_input places the PDF in it
 * as input.pdf. A moved-from workspace holds an empty path and removes nothing.
 */
#include "external/render_workspace.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "pagora/support/os_error.hpp"
#include "pagora/support/unique_fd.hpp"

namespace pdf_render {

using pagora::support::os_error_text;
using pagora::support::UniqueFd;

namespace {

// Up to 64 consecutive nanosecond values are tried as names before giving up.
constexpr int kNameAttempts = 64;

}  // namespace

RenderWorkspace::RenderWorkspace(RenderWorkspace&& other) noexcept : root_(std::move(other.root_)) {
  // Clearing the source leaves exactly one owner to remove the folder.
  other.root_.clear();
}

RenderWorkspace::~RenderWorkspace() {
  if (root_.empty()) return;
  std::error_code ignored;
  // Removal errors are ignored because a destructor cannot report them.
  std::filesystem::remove_all(root_, ignored);
}

std::expected<RenderWorkspace, std::string> RenderWorkspace::create(const std::filesystem::path& temp_dir,
                                                                    std::uint32_t process_id, Nanos128 nanos) {
  std::error_code ignored;
  std::filesystem::create_directories(temp_dir, ignored);  // a failure shows in mkdir below
  int error = 0;
  // Only EEXIST moves on to the next nanosecond. Any other mkdir error ends the search at once,
  // and 64 collisions return the EEXIST text.
  for (int attempt = 0; attempt < kNameAttempts; ++attempt, ++nanos) {
    auto root = temp_dir / ("folvio-render-" + std::to_string(process_id) + "-" + nanos_decimal(nanos));
    if (::mkdir(root.c_str(), 0700) == 0) return RenderWorkspace(std::move(root));
    error = errno;
    if (error != EEXIST) break;
  }
  return std::unexpected(os_error_text(error));
}

std::expected<void, std::string> RenderWorkspace::write_input(std::span<const std::uint8_t> pdf) const {
  // O_EXCL with O_NOFOLLOW refuses any existing file or link at the name, so a second call on the
  // same workspace fails.
  UniqueFd fd(::open(input_pdf().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd) return std::unexpected(os_error_text(errno));
  const std::uint8_t* data = pdf.data();
  std::size_t left = pdf.size();
  // write may accept only part of the buffer, and the loop resumes after it. An empty PDF leaves
  // an empty file.
  while (left > 0) {
    const ssize_t n = ::write(fd.get(), data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(os_error_text(errno));
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  // close is checked because a write error may be reported only there.
  if (!fd.close()) return std::unexpected(os_error_text(errno));
  return {};
}

}  // namespace pdf_render
