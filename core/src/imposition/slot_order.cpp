/*
 * Turns a sorted page selection into the flat slot sequence for each page order, using empty slots
 * as blanks. Normal order keeps the pages as they are. Side stitch does the same but pads to an
 * even count. Odd-even lists every other page, then the rest. Saddle stitch splits the pages into
 * signature runs, pads each run to a multiple of 4 and lays it out as a booklet.
 */
#include <algorithm>

#include "booklet_order.hpp"
#include "pagora/imposition.hpp"
#include "planner_errors.hpp"

namespace pagora {
namespace {

std::vector<PagoraSlot> in_order(std::span<const std::uint32_t> pages, std::size_t blanks) {
  std::vector<PagoraSlot> out;
  out.reserve(pages.size() + blanks);
  out.assign(pages.begin(), pages.end());
  // The resize appends value-initialised, empty slots, which act as blanks.
  out.resize(pages.size() + blanks);
  return out;
}

// Each run of `signature` pages (the last may be shorter) padded on its own and laid
// out as a booklet; the blocks follow one another.
std::vector<PagoraSlot> booklet_blocks(std::span<const std::uint32_t> pages, std::size_t signature) {
  // This needs at least one page and a nonzero signature. Example: 10 pages with signature 4 give
  // 3 runs, the last of 2 pages, padded to 4, so 12 slots are reserved.
  const std::size_t runs = (pages.size() + signature - 1) / signature;
  const std::size_t last = pages.size() - (runs - 1) * signature;
  std::vector<PagoraSlot> out;
  out.reserve((runs - 1) * (signature + booklet_padding(signature)) + last + booklet_padding(last));
  for (std::size_t start = 0; start < pages.size(); start += signature) {
    const auto run = pages.subspan(start, std::min(signature, pages.size() - start));
    const std::size_t m = run.size() + booklet_padding(run.size());
    append_booklet_order(
        m, [&](std::size_t i) { return i < run.size() ? PagoraSlot{run[i]} : PagoraSlot{}; }, out);
  }
  return out;
}

}  // namespace

// Example: pages 1 to 5 give 1 3 5 2 4. No padding is added.
std::vector<PagoraSlot> odd_even_order(std::span<const std::uint32_t> page_indices) {
  std::vector<PagoraSlot> out;
  out.reserve(page_indices.size());
  for (std::size_t i = 0; i < page_indices.size(); i += 2) out.push_back(page_indices[i]);
  for (std::size_t i = 1; i < page_indices.size(); i += 2) out.push_back(page_indices[i]);
  return out;
}

std::expected<std::vector<PagoraSlot>, PagoraPlanError> build_slot_order(
    std::span<const std::uint32_t> page_indices, PagoraPageOrder page_order,
    std::optional<std::uint64_t> signature_page_count) {
  const std::size_t n = page_indices.size();
  switch (page_order) {
    case PagoraPageOrder::Normal:
      return in_order(page_indices, 0);
    case PagoraPageOrder::OddEven:
      return odd_even_order(page_indices);
    case PagoraPageOrder::SideStitch:
      // n % 2 adds one blank only when the count is odd.
      return in_order(page_indices, n % 2);
    case PagoraPageOrder::SaddleStitch:
      break;
  }
  const std::uint64_t signature = signature_page_count.value_or(0);
  // Only a nonzero signature that is not a multiple of 4 is rejected. Zero or absent means a
  // single block.
  if (signature != 0 && signature % 4 != 0) {
    return std::unexpected(planner_errors::invalid_signature_page_count());
  }
  // Keeps booklet_blocks away from an empty selection, which its run arithmetic cannot handle.
  if (n == 0) return std::vector<PagoraSlot>{};
  // No signature, or one at least as long as the selection, is a single block.
  const std::size_t run = (signature == 0 || signature >= n) ? n : static_cast<std::size_t>(signature);
  return booklet_blocks(page_indices, run);
}

}  // namespace pagora
