// JSON forms of the export summaries and of the print result.
#pragma once

#include <string>

#include "pagora/json/writer.hpp"
#include "raster_export/records.hpp"

namespace pagora::desktop {

// The export summary's thirteen members followed by printRequested.
struct DesktopPagoraPrintResult {
  RasterExportSummary summary;
  bool print_requested = true;

  bool operator==(const DesktopPagoraPrintResult&) const = default;
};

// The thirteen members, in order, into an open object.
void write_export_summary_members(json::Writer& out, const RasterExportSummary& summary);

std::string write_export_result_json(const RasterExportSummary& summary);
std::string write_front_back_result_json(const FrontBackExportSummary& summary);
std::string write_print_result_json(const DesktopPagoraPrintResult& result);

}  // namespace pagora::desktop
