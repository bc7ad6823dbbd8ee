/*
 * Provides the backends, built once on first use: a PDFium binder and the external renderer
 * fallback, each lambda forwarding to its free function.
 */
#include "engine.hpp"

#include "../external/external_renderers.hpp"
#include "../pdfium/bind_pdfium.hpp"

namespace pdf_render {

const EngineBackends& default_engine_backends() {
  static const EngineBackends backends{
      [] { return bind_pdfium(); },
      [](std::span<const std::uint8_t> pdf, const RenderRequest& request, std::uint32_t dpi,
         std::uint64_t byte_budget) { return render_with_external_renderers(pdf, request, dpi, byte_budget); },
  };
  return backends;
}

}  // namespace pdf_render
