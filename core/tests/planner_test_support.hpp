// Request builders and slot spellings shared by the planner tests.
#pragma once

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "pagora/plan_types.hpp"

namespace pagora::testing {

// Both ends are included, so pages_from_to(10, 14) gives the five values 10 to 14 in ascending
// order.
inline std::vector<std::uint32_t> pages_from_to(std::uint32_t first, std::uint32_t last) {
  std::vector<std::uint32_t> out(last - first + 1);
  std::iota(out.begin(), out.end(), first);
  return out;
}

// Only the pages, layout, orientation and order are set. Fields such as signature_page_count keep
// their PagoraPlanRequest defaults, so callers assign them after building the request.
inline PagoraPlanRequest make_request(std::vector<std::uint32_t> pages, PagoraPageOrder order,
                                      PagoraLayout layout = PagoraLayout::Original,
                                      PagoraOrientation orientation = PagoraOrientation::Portrait) {
  PagoraPlanRequest r;
  r.page_indices = std::move(pages);
  r.layout = layout;
  r.orientation = orientation;
  r.page_order = order;
  return r;
}

// Slots as the worked examples write them: "7,0,_,4".
inline std::string spell(const std::vector<PagoraSlot>& slots) {
  std::string out;
  for (const auto& s : slots) {
    if (!out.empty()) out += ',';
    // An empty optional is a blank and prints as "_". A comma goes before every slot except the
    // first, so an empty list gives an empty string.
    out += s ? std::to_string(*s) : "_";
  }
  return out;
}

inline std::string spell(const std::vector<PagoraSheet>& sheets) {
  std::string out;
  // Each sheet is bracketed with no separator between sheets, so two sheets holding 1,2 and 3 with
  // a blank spell "[1,2][3,_]".
  for (const auto& sheet : sheets) out += "[" + spell(sheet.items) + "]";
  return out;
}

}  // namespace pagora::testing
