/*
 * Builds the summary of one finished export and turns each enum value into a snake-case word by
 * using the value's number as an index into a fixed table. Layout, orientation, signature size,
 * binding, margin and blank count come from the plan, which may differ from the request. Page
 * order, quality and the source page count come from the request.
 */
#include "raster_export/summary.hpp"

#include <array>
#include <string_view>

#include "display_path.hpp"

namespace pagora {
namespace {

// Snake-case words of the summary, indexed by the value's number.
constexpr std::array<std::string_view, 4> kLayoutSnake{"original", "two_up", "four_up", "auto"};
constexpr std::array<std::string_view, 2> kOrientationSnake{"portrait", "landscape"};
constexpr std::array<std::string_view, 4> kPageOrderSnake{"normal", "odd_even", "saddle_stitch", "side_stitch"};
constexpr std::array<std::string_view, 5> kBindingEdgeSnake{"none", "left", "right", "top", "mirrored"};
constexpr std::array<std::string_view, 2> kQualitySnake{"standard", "high"};

template <std::size_t N, typename E>
std::string snake(const std::array<std::string_view, N>& words, E value) {
  // Each enumerator's number must be below N, since the tables list their words in enumerator
  // order.
  return std::string(words[static_cast<std::size_t>(value)]);
}

}  // namespace

RasterExportSummary summarize_raster_export(const RasterExportRequest& request, const PagoraPlan& plan,
                                            const std::filesystem::path& path, std::uint64_t output_page_count,
                                            std::uint64_t byte_len) {
  return RasterExportSummary{
      .output_page_count = output_page_count,
      .source_page_count = request.page_indices.size(),
      .rasterized = true,
      .layout = snake(kLayoutSnake, plan.effective_layout),
      .orientation = snake(kOrientationSnake, plan.effective_orientation),
      .page_order = snake(kPageOrderSnake, request.page_order),
      .signature_page_count = plan.signature_page_count,
      .binding_edge = snake(kBindingEdgeSnake, plan.binding_edge),
      .binding_margin_mm = plan.binding_margin_mm,
      .blank_page_count = plan.blank_page_count,
      .quality = snake(kQualitySnake, request.quality),
      .path = raster::display_path(path),
      .byte_len = byte_len,
  };
}

}  // namespace pagora
