// A private folder (mode 0700) in the system's temporary folder, removed with its owner.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace pagora::desktop {

class TempFolder {
 public:
  // mkdtemp of "{temporary folder}/{prefix}XXXXXX". The error is os_error_text's.
  static std::expected<TempFolder, std::string> create(std::string_view prefix);

  TempFolder(TempFolder&& other) noexcept;
  TempFolder& operator=(TempFolder&&) = delete;
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::filesystem::path& path() const noexcept { return path_; }

 private:
  explicit TempFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

// Creates `path` exclusively with mode 0600 and closes it. The error is os_error_text's.
std::expected<void, std::string> create_private_file(const std::filesystem::path& path);

}  // namespace pagora::desktop
