// A file written beside its target and renamed over it once complete, so the target is
// always either its old content or the whole new one.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

#include "pagora/support/unique_fd.hpp"

namespace pagora::raster {

// Owns the temporary file: until commit() succeeds, destruction closes and removes it.
// The file takes the permission bits of the regular file it replaces; a new file gets
// 0666 less the umask. Errors are the system's description, "{text} (os error {code})".
class ReplacementFile {
 public:
  static std::expected<ReplacementFile, std::string> create(const std::filesystem::path& target);

  ReplacementFile(ReplacementFile&& other) noexcept;
  ReplacementFile& operator=(ReplacementFile&& other) noexcept;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile();

  std::expected<void, std::string> write(std::span<const std::uint8_t> bytes);
  // Flushes the data to the device; returns the file's size.
  std::expected<std::uint64_t, std::string> sync();
  // Renames the temporary file over the target.
  std::expected<void, std::string> commit();

 private:
  ReplacementFile(support::UniqueFd fd, std::filesystem::path temp_path, std::filesystem::path target);
  void release() noexcept;
  std::expected<void, std::string> keep_target_permissions();

  support::UniqueFd fd_;
  bool committed_ = false;
  std::filesystem::path temp_path_;
  std::filesystem::path target_;
};

}  // namespace pagora::raster
