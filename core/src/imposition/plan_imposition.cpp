/*
 * Validates a plan request and builds the whole plan: resolved layout, slot order, sheets and
 * informational diagnostics. The checks run in a fixed order: selection, binding margin, prepress,
 * then the signature check inside build_slot_order. So the first failing rule decides the error.
 * Slots are built as one flat sequence, with blanks as empty optionals, and only then cut into
 * sheets of the resolved grid's size.
 */
#include <algorithm>
#include <utility>

#include "layout_resolution.hpp"
#include "pagora/imposition.hpp"
#include "planner_errors.hpp"

namespace pagora {
namespace {

// This limit is enforced only when a binding edge is set. Without one the margin is ignored, and
// the plan reports it as 0.
constexpr std::uint16_t kMaxBindingMarginMm = 50;

// Any nonzero or true prepress field makes the request fail, because planning honours none of
// these options.
bool any_prepress_set(const PagoraPrepressOptions& p) {
  return p.bleed_mm != 0 || p.crop_marks || p.registration_marks || p.color_bars || p.fold_marks ||
         p.creep_compensation_max_microns != 0;
}

// Consecutive runs of one side's cols x rows slots; the last side keeps what is left, unpadded.
std::vector<PagoraSheet> cut_into_sheets(const std::vector<PagoraSlot>& slots, PagoraGrid grid) {
  // k is the number of slots per sheet side. grid_for never gives 0, so the loop always advances.
  // Example: a 2 x 2 grid gives k = 4, so 10 slots make sheets of 4, 4 and 2.
  const auto k = static_cast<std::size_t>(grid.cols * grid.rows);
  std::vector<PagoraSheet> sheets;
  sheets.reserve((slots.size() + k - 1) / k);
  for (std::size_t start = 0; start < slots.size(); start += k) {
    const auto first = slots.begin() + static_cast<std::ptrdiff_t>(start);
    const auto last = first + static_cast<std::ptrdiff_t>(std::min(k, slots.size() - start));
    sheets.push_back(PagoraSheet{grid, std::vector<PagoraSlot>(first, last)});
  }
  return sheets;
}

// Stitch and odd-even orders name their own intent. A normal order is OriginalPages only when the
// effective layout is Original; otherwise it is MultiUp.
PagoraIntent intent_for(PagoraPageOrder order, PagoraLayout effective) {
  switch (order) {
    case PagoraPageOrder::SaddleStitch: return PagoraIntent::SaddleStitch;
    case PagoraPageOrder::SideStitch: return PagoraIntent::SideStitch;
    case PagoraPageOrder::OddEven: return PagoraIntent::OddEvenOrder;
    case PagoraPageOrder::Normal: break;
  }
  return effective == PagoraLayout::Original ? PagoraIntent::OriginalPages : PagoraIntent::MultiUp;
}

// Every diagnostic carries the same source and blank counts. The auto and forced layout cases
// exclude each other, so at most four diagnostics are added, which is why four are reserved.
std::vector<PagoraDiagnostic> diagnostics_for(const PagoraPlanRequest& request, const ResolvedLayout& resolved,
                                              std::uint64_t sources, std::uint64_t blanks) {
  std::vector<PagoraDiagnostic> out;
  out.reserve(4);
  const auto add = [&](PagoraDiagnosticCode code) {
    out.push_back({code, PagoraDiagnosticSeverity::Info, sources, blanks});
  };
  // Auto is always replaced by a concrete layout, so it gets its own code instead of the
  // forced-layout one.
  if (request.layout == PagoraLayout::Auto) {
    add(PagoraDiagnosticCode::LayoutAutoResolved);
  } else if (request.layout != resolved.layout) {
    add(PagoraDiagnosticCode::LayoutForcedForBinding);
  }
  if (request.orientation != resolved.orientation) add(PagoraDiagnosticCode::OrientationForcedForBinding);
  if (blanks > 0) add(PagoraDiagnosticCode::BlankPagesInserted);
  if (request.binding_edge != PagoraBindingEdge::None) add(PagoraDiagnosticCode::BindingMarginApplied);
  return out;
}

}  // namespace

std::expected<PagoraPlan, PagoraPlanError> plan_imposition(PagoraPlanRequest request) {
  if (auto valid = validate_page_selection(request.page_indices); !valid) {
    return std::unexpected(std::move(valid.error()));
  }
  const bool has_binding = request.binding_edge != PagoraBindingEdge::None;
  if (has_binding && request.binding_margin_mm > kMaxBindingMarginMm) {
    return std::unexpected(planner_errors::binding_margin_too_large());
  }
  if (any_prepress_set(request.prepress)) return std::unexpected(planner_errors::prepress_not_implemented());

  const std::size_t n = request.page_indices.size();
  const ResolvedLayout resolved = resolve_layout(request.layout, request.orientation, request.page_order, n);
  // The signature is validated here, so an invalid signature is reported only when all earlier
  // checks pass.
  auto slots = build_slot_order(request.page_indices, request.page_order, request.signature_page_count);
  if (!slots) return std::unexpected(std::move(slots.error()));

  // Example: 5 saddle-stitched pages are padded to 8 slots, so placed is 5 and blanks is 3.
  const auto placed = static_cast<std::uint64_t>(
      std::count_if(slots->begin(), slots->end(), [](const PagoraSlot& s) { return s.has_value(); }));
  const std::uint64_t blanks = slots->size() - placed;

  PagoraPlan plan;
  plan.intent = intent_for(request.page_order, resolved.layout);
  plan.requested_layout = request.layout;
  plan.effective_layout = resolved.layout;
  plan.requested_orientation = request.orientation;
  plan.effective_orientation = resolved.orientation;
  plan.page_order = request.page_order;
  // The signature count is echoed only when it shaped the order, that is, saddle stitch with a
  // nonzero value.
  if (request.page_order == PagoraPageOrder::SaddleStitch && request.signature_page_count.value_or(0) != 0) {
    plan.signature_page_count = request.signature_page_count;
  }
  plan.binding_edge = request.binding_edge;
  plan.binding_margin_mm = has_binding ? request.binding_margin_mm : 0;
  plan.prepress = request.prepress;
  plan.source_page_count = n;
  plan.placed_source_page_count = placed;
  plan.blank_page_count = blanks;
  plan.sheets = cut_into_sheets(*slots, resolved.grid);
  plan.diagnostics = diagnostics_for(request, resolved, n, blanks);
  return plan;
}

}  // namespace pagora
