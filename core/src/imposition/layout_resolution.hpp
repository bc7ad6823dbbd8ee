// The layout, orientation and grid a plan really uses.
#pragma once

#include <cstddef>

#include "pagora/plan_types.hpp"

namespace pagora {

struct ResolvedLayout {
  PagoraLayout layout;
  PagoraOrientation orientation;
  PagoraGrid grid;
};

// The stitch orders force two-up landscape; "auto" picks by the number of pages.
ResolvedLayout resolve_layout(PagoraLayout requested, PagoraOrientation orientation, PagoraPageOrder order,
                              std::size_t page_count);

}  // namespace pagora
