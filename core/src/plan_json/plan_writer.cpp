// The plan writer: compact, every field in field order, absent values as null.
#include "pagora/plan_json.hpp"

namespace pagora {

namespace {

// An absent value is written as null.
void write_optional(json::Writer& out, const std::optional<std::uint64_t>& value) {
  if (value) {
    out.uint(*value);
  } else {
    out.null();
  }
}

// Each sheet is written as its grid size, then one items entry per slot, with null for an empty
// slot.
void write_sheet(json::Writer& out, const PagoraSheet& sheet) {
  out.begin_object();
  out.key("grid");
  out.begin_object();
  out.key("cols");
  out.uint(sheet.grid.cols);
  out.key("rows");
  out.uint(sheet.grid.rows);
  out.end_object();
  out.key("items");
  out.begin_array();
  for (const PagoraSlot& slot : sheet.items) {
    if (slot) {
      out.uint(*slot);
    } else {
      out.null();
    }
  }
  out.end_array();
  out.end_object();
}

void write_diagnostic(json::Writer& out, const PagoraDiagnostic& diagnostic) {
  out.begin_object();
  out.key("code");
  out.string(word(diagnostic.code));
  out.key("severity");
  out.string(word(diagnostic.severity));
  out.key("sourcePageCount");
  out.uint(diagnostic.source_page_count);
  out.key("blankPageCount");
  out.uint(diagnostic.blank_page_count);
  out.end_object();
}

}  // namespace

// The key names and order match the request reader's prepress fields, so this object can be read
// back by read_prepress_options.
void write_prepress_json(json::Writer& out, const PagoraPrepressOptions& prepress) {
  out.begin_object();
  out.key("bleedMm");
  out.uint(prepress.bleed_mm);
  out.key("cropMarks");
  out.boolean(prepress.crop_marks);
  out.key("registrationMarks");
  out.boolean(prepress.registration_marks);
  out.key("colorBars");
  out.boolean(prepress.color_bars);
  out.key("foldMarks");
  out.boolean(prepress.fold_marks);
  out.key("creepCompensationMaxMicrons");
  out.uint(prepress.creep_compensation_max_microns);
  out.end_object();
}

// Keys are written in a fixed order. Sheets and diagnostics follow the order of their vectors.
void write_plan_json(json::Writer& out, const PagoraPlan& plan) {
  out.begin_object();
  out.key("intent");
  out.string(word(plan.intent));
  out.key("requestedLayout");
  out.string(word(plan.requested_layout));
  out.key("effectiveLayout");
  out.string(word(plan.effective_layout));
  out.key("requestedOrientation");
  out.string(word(plan.requested_orientation));
  out.key("effectiveOrientation");
  out.string(word(plan.effective_orientation));
  out.key("pageOrder");
  out.string(word(plan.page_order));
  out.key("signaturePageCount");
  write_optional(out, plan.signature_page_count);
  out.key("bindingEdge");
  out.string(word(plan.binding_edge));
  out.key("bindingMarginMm");
  out.uint(plan.binding_margin_mm);
  out.key("prepress");
  write_prepress_json(out, plan.prepress);
  out.key("sourcePageCount");
  out.uint(plan.source_page_count);
  out.key("placedSourcePageCount");
  out.uint(plan.placed_source_page_count);
  out.key("blankPageCount");
  out.uint(plan.blank_page_count);
  out.key("sheets");
  out.begin_array();
  for (const PagoraSheet& sheet : plan.sheets) write_sheet(out, sheet);
  out.end_array();
  out.key("diagnostics");
  out.begin_array();
  for (const PagoraDiagnostic& diagnostic : plan.diagnostics) write_diagnostic(out, diagnostic);
  out.end_array();
  out.end_object();
}

std::string write_plan_json(const PagoraPlan& plan) {
  json::Writer out;
  // The fixed fields take under 512 bytes, a two-slot sheet side about 48, a diagnostic
  // about 100.
  out.reserve(512 + plan.sheets.size() * 48 + plan.diagnostics.size() * 112);
  write_plan_json(out, plan);
  return out.take();
}

}  // namespace pagora
