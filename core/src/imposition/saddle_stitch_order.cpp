/*
 * Reorders one block of slots, whose size must be a multiple of 4, into booklet order. Blanks
 * already in the block are kept where they land.
 */
#include <cassert>

#include "booklet_order.hpp"
#include "pagora/imposition.hpp"

namespace pagora {

std::vector<PagoraSlot> saddle_stitch_order(std::span<const PagoraSlot> block) {
  assert(block.size() % 4 == 0);
  std::vector<PagoraSlot> out;
  out.reserve(block.size());
  // Example: slots a to h come out as h a b g f c d e.
  append_booklet_order(block.size(), [&](std::size_t i) { return block[i]; }, out);
  return out;
}

}  // namespace pagora
