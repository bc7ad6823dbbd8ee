// render_thumbnail and render_reading_page: one page of the open document as a data URL.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include <pdf_render/render_contract.hpp>

#include "desktop_results.hpp"
#include "pagora_desktop/document_state.hpp"

namespace pagora::desktop {

std::expected<DesktopRenderedPage, std::string> render_thumbnail(PagoraDesktopState& state, std::uint32_t page_index);
std::expected<DesktopRenderedPage, std::string> render_reading_page(PagoraDesktopState& state,
                                                                    std::uint32_t page_index);

// Renders from a fresh session of `document`; the caller holds the lock.
std::expected<DesktopRenderedPage, std::string> render_page_image(const OpenPdfDocument& document,
                                                                  std::uint32_t page_index,
                                                                  pdf_render::RenderPurpose purpose,
                                                                  std::string_view word);

// The answer built from a render result, or the error for a blocked or incomplete one.
std::expected<DesktopRenderedPage, std::string> rendered_page_from_result(pdf_render::RenderPageResult result,
                                                                          std::uint32_t page_index,
                                                                          std::string_view word);

// "data:{mime};base64,{RFC 4648 base64 with padding, no line breaks}".
std::string data_url(std::string_view mime_type, const std::vector<std::uint8_t>& bytes);

}  // namespace pagora::desktop
