// Export requests for the tests.
#pragma once

#include <numeric>

#include "raster_export/records.hpp"

namespace pagora::raster::testing_support {

// Builds a request that selects the first pages source pages, with page indices 0 to pages-1 in
// order. Fields not set here keep their defaults, so tests change binding, signature or quality
// afterwards.
inline RasterExportRequest request_for(std::uint32_t pages, PagoraLayout layout, PagoraOrientation orientation,
                                       PagoraPageOrder order = PagoraPageOrder::Normal) {
  RasterExportRequest request;
  request.page_indices.resize(pages);
  std::iota(request.page_indices.begin(), request.page_indices.end(), 0u);
  request.layout = layout;
  request.orientation = orientation;
  request.page_order = order;
  return request;
}

}  // namespace pagora::raster::testing_support
