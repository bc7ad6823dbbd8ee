/*
 * Builds each planner failure as a fixed code and message pair. The code is what reaches callers
 * in the error envelope's code field.
 */
#include "planner_errors.hpp"

namespace pagora::planner_errors {

PagoraPlanError needs_at_least_two_pages() {
  return {"pagora-needs-at-least-two-pages", "Pagora requires at least two selected pages."};
}

PagoraPlanError selection_not_sorted_unique() {
  return {"pagora-page-selection-must-be-sorted-unique",
          "Selected pages must be sorted and unique before imposition planning."};
}

PagoraPlanError binding_margin_too_large() {
  // The 50 mm in this message must stay equal to kMaxBindingMarginMm in the planner.
  return {"pagora-binding-margin-too-large", "Binding margin must be 50 mm or less."};
}

PagoraPlanError prepress_not_implemented() {
  return {"pagora-prepress-options-not-implemented", "Prepress options are modeled but not implemented yet."};
}

PagoraPlanError invalid_signature_page_count() {
  return {"pagora-invalid-signature-page-count", "Saddle-stitch signature page count must be a multiple of 4."};
}

}  // namespace pagora::planner_errors
