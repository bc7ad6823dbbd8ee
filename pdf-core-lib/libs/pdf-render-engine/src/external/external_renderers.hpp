// The command-line renderer fallback: FOLVIO_PDF_RENDERER, then pdftoppm, then mutool, each
// run on a copy of the PDF in a private temporary workspace until one leaves a usable PNG.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <pdf_render/render_contract.hpp>

namespace pdf_render {

// Renders page request.page_index + 1 at dpi, within the request's maximum edge both ways; the
// outcome copies the request.
EngineOutcome render_with_external_renderers(std::span<const std::uint8_t> pdf, const RenderRequest& request,
                                             std::uint32_t dpi, std::uint64_t byte_budget);

// The failure text of a renderer that exited unsuccessfully, from what it wrote to stderr.
std::string describe_renderer_exit(std::string_view name, std::span<const std::uint8_t> stderr_bytes);

}  // namespace pdf_render
