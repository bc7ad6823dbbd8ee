// Booklet order of one block of m slots (m a multiple of 4), for any slot source.
#pragma once

#include <cstddef>
#include <vector>

#include "pagora/plan_types.hpp"

namespace pagora {

// For j = 0 .. m/4-1 appends the slots at m-1-2j, 2j, 2j+1, m-2-2j: each group of four
// fills the outer and inner side of one folded sheet.
template <class SlotAt>
void append_booklet_order(std::size_t m, SlotAt slot_at, std::vector<PagoraSlot>& out) {
  for (std::size_t j = 0; j < m / 4; ++j) {
    out.push_back(slot_at(m - 1 - 2 * j));
    out.push_back(slot_at(2 * j));
    out.push_back(slot_at(2 * j + 1));
    out.push_back(slot_at(m - 2 - 2 * j));
  }
}

// Blanks needed to bring `count` slots up to the next multiple of 4.
constexpr std::size_t booklet_padding(std::size_t count) { return (4 - count % 4) % 4; }

}  // namespace pagora
