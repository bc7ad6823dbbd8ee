// The export entry points over any page renderer. Each side is rendered, written and
// dropped before the next is rendered, so one side's pixels are held at a time.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "page_renderer.hpp"
#include "pagora/plan_types.hpp"
#include "raster_export/records.hpp"

namespace pagora::raster {

// A render failure outranks a write failure: after a write failure the remaining sides are
// still rendered, without being written, and when the plan places a page beyond the
// document no file is made at all. No temporary file is left after a failure.
std::expected<RasterExportSummary, std::string> export_single(const RasterExportRequest& request,
                                                              const PagoraPlan& plan, PageRenderer& renderer,
                                                              const std::filesystem::path& path);

// Sides are rendered in plan order and written alternately to the two files. A render
// failure leaves both targets untouched; a front failure leaves the back untouched; a
// back failure still completes and commits the front.
std::expected<FrontBackExportSummary, std::string> export_front_back(const RasterExportRequest& request,
                                                                     const PagoraPlan& plan, PageRenderer& renderer,
                                                                     const std::filesystem::path& front_path,
                                                                     const std::filesystem::path& back_path);

}  // namespace pagora::raster
