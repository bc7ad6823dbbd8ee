/*
 * Opens an anonymous file in three tries: O_TMPFILE in the folder beside the target, then
 * O_TMPFILE in the system temporary folder, then a mkostemp file there that is unlinked at once.
 */
#include "staging_file.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace pagora::raster {
namespace {

std::expected<support::UniqueFd, int> nameless_in(const std::filesystem::path& folder) {
  support::UniqueFd fd(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (fd) return fd;
  return std::unexpected(errno);
}

std::expected<support::UniqueFd, int> unlinked_in(const std::filesystem::path& folder) {
  // mkostemp replaces the six X's in place, so pattern then holds the created name that unlink
  // needs.
  std::string pattern = (folder / ".pagora-staging-XXXXXX").native();
  // mkostemp creates the file with mode 0600.
  support::UniqueFd fd(::mkostemp(pattern.data(), O_CLOEXEC));
  if (!fd) return std::unexpected(errno);
  if (::unlink(pattern.c_str()) != 0) return std::unexpected(errno);
  return fd;
}

}  // namespace

std::expected<support::UniqueFd, int> open_staging_file(const std::filesystem::path& beside) {
  if (auto fd = nameless_in(beside)) return fd;
  std::error_code error;
  // The error_code overload keeps a missing temporary folder from throwing; its code is returned
  // as the errno.
  const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) return std::unexpected(error.value());
  if (auto fd = nameless_in(temp)) return fd;
  return unlinked_in(temp);
}

}  // namespace pagora::raster
