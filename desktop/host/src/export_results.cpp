/*
 * Writes the export summaries and the print result as JSON objects for the front end.
 * write_export_summary_members writes the shared members into an object that the caller opens and
 * closes. This means a single result, each half of a front-back result, and the print result all
 * carry the same keys in the same order.
 */
#include "export_results.hpp"

namespace pagora::desktop {

void write_export_summary_members(json::Writer& out, const RasterExportSummary& summary) {
  out.key("outputPageCount");
  out.uint(summary.output_page_count);
  out.key("sourcePageCount");
  out.uint(summary.source_page_count);
  out.key("rasterized");
  out.boolean(summary.rasterized);
  out.key("layout");
  out.string(summary.layout);
  out.key("orientation");
  out.string(summary.orientation);
  out.key("pageOrder");
  out.string(summary.page_order);
  out.key("signaturePageCount");
  // An absent signature size is written as null rather than left out, so the key is always
  // present.
  if (summary.signature_page_count) {
    out.uint(*summary.signature_page_count);
  } else {
    out.null();
  }
  out.key("bindingEdge");
  out.string(summary.binding_edge);
  out.key("bindingMarginMm");
  out.uint(summary.binding_margin_mm);
  out.key("blankPageCount");
  out.uint(summary.blank_page_count);
  out.key("quality");
  out.string(summary.quality);
  out.key("path");
  out.string(summary.path);
  out.key("byteLen");
  out.uint(summary.byte_len);
}

std::string write_export_result_json(const RasterExportSummary& summary) {
  json::Writer out;
  out.begin_object();
  write_export_summary_members(out, summary);
  out.end_object();
  return out.take();
}

std::string write_front_back_result_json(const FrontBackExportSummary& summary) {
  json::Writer out;
  out.begin_object();
  // Each half is a nested object of its own, holding the same members as a single export result.
  out.key("front");
  out.begin_object();
  write_export_summary_members(out, summary.front);
  out.end_object();
  out.key("back");
  out.begin_object();
  write_export_summary_members(out, summary.back);
  out.end_object();
  out.end_object();
  return out.take();
}

std::string write_print_result_json(const DesktopPagoraPrintResult& result) {
  json::Writer out;
  out.begin_object();
  // The print result keeps the summary members flat in its own object and adds printRequested
  // after them instead of nesting them.
  write_export_summary_members(out, result.summary);
  out.key("printRequested");
  out.boolean(result.print_requested);
  out.end_object();
  return out.take();
}

}  // namespace pagora::desktop
