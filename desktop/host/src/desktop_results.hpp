// The records the document and page image commands answer with, and their JSON forms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pagora::desktop {

struct DesktopDocumentState {
  std::string status;  // "empty", "open" or "cancelled"
  std::optional<std::string> name;
  std::optional<std::string> path;
  std::uint32_t page_count = 0;
  std::optional<std::string> error;

  bool operator==(const DesktopDocumentState&) const = default;
};

struct DesktopRenderedPage {
  std::uint32_t page_index = 0;
  std::uint32_t width_px = 0;
  std::uint32_t height_px = 0;
  std::string mime_type;
  std::uint64_t byte_len = 0;
  std::string image_data_url;
};

std::string write_document_state_json(const DesktopDocumentState& state);
std::string write_rendered_page_json(const DesktopRenderedPage& page);

}  // namespace pagora::desktop
