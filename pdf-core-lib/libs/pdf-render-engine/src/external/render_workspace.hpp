// The private temporary folder of one fallback run, removed with everything in it when the
// owner goes.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

#include "external/fallback_platform.hpp"

namespace pdf_render {

class RenderWorkspace {
 public:
  // Makes "{temp}/folvio-render-{pid}-{nanos}" afresh with mode 0700 (missing parents of the
  // temporary folder are created too). A name that already exists is never taken over: the
  // next nanosecond is tried instead. The error is an os error text.
  static std::expected<RenderWorkspace, std::string> create(const std::filesystem::path& temp_dir,
                                                            std::uint32_t process_id, Nanos128 nanos);

  RenderWorkspace(RenderWorkspace&& other) noexcept;
  RenderWorkspace& operator=(RenderWorkspace&&) = delete;
  RenderWorkspace(const RenderWorkspace&) = delete;
  ~RenderWorkspace();

  const std::filesystem::path& root() const noexcept { return root_; }
  std::filesystem::path input_pdf() const { return root_ / "input.pdf"; }

  // Writes the PDF as a new file (never through an existing name or link), mode 0600.
  std::expected<void, std::string> write_input(std::span<const std::uint8_t> pdf) const;

 private:
  explicit RenderWorkspace(std::filesystem::path root) noexcept : root_(std::move(root)) {}

  std::filesystem::path root_;
};

}  // namespace pdf_render
