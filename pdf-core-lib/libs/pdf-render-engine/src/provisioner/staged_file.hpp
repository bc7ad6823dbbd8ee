// A file written under a temporary name beside its target and renamed into place when
// complete, so no reader ever sees it half-written. Removed if never committed.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "pagora/support/unique_fd.hpp"

namespace pdf_render {

class StagedFile {
 public:
  // Creates an empty file, mode 0644, named ".{target name}.XXXXXX" in the target's folder.
  static std::expected<StagedFile, std::string> create(const std::filesystem::path& target);

  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&&) = delete;
  StagedFile(const StagedFile&) = delete;
  ~StagedFile();

  int fd() const noexcept { return fd_.get(); }
  // Flushes, closes and renames onto the target; the error is an os error text.
  std::expected<void, std::string> commit();

 private:
  StagedFile(std::filesystem::path temporary, std::filesystem::path target, pagora::support::UniqueFd fd) noexcept;

  std::filesystem::path temporary_;
  std::filesystem::path target_;
  pagora::support::UniqueFd fd_;
  bool pending_ = true;
};

}  // namespace pdf_render
