/*
 * Turns numbering options into per-file stamp settings, then writes one PDF text operator per
 * numbered cell. append_page_number builds the text, estimates its width and picks x from the
 * position. It then keeps x and y inside the cell and appends the numbers in fixed-point form.
 */
#include "page_number_stamp.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fixed_text.hpp"

namespace pagora::raster {
namespace {

// Only backslash and parentheses are escaped, the characters that end or escape a PDF literal
// string.
std::string escape_pdf_string(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    if (ch == '\\' || ch == '(' || ch == ')') out.push_back('\\');
    out.push_back(ch);
  }
  return out;
}

float text_x(const PageNumberStamp& stamp, const CellBox& cell, std::uint32_t source_page_index, float w) {
  const float left = cell.x0;
  const float right = (cell.cw + cell.x0) - w;
  const bool even = source_page_index % 2 == 0;  // an even index is an odd page number
  switch (stamp.position) {
    case PageNumberPosition::BottomCenter: return (cell.cw - w) * 0.5f + cell.x0;
    case PageNumberPosition::BottomLeft: return left;
    case PageNumberPosition::BottomRight: return right;
    case PageNumberPosition::BottomOutside: return even ? right : left;
    case PageNumberPosition::BottomInside: return even ? left : right;
  }
  return left;
}

}  // namespace

std::optional<PageNumberStamp> page_number_stamp(const std::optional<PagoraPageNumberOptions>& options) {
  if (!options || !options->enabled) return std::nullopt;
  const std::uint16_t font_size = std::clamp<std::uint16_t>(options->font_size_pt, 6, 36);
  const std::uint16_t bottom_mm = std::clamp<std::uint16_t>(options->bottom_margin_mm, 3, 50);
  return PageNumberStamp{
      .font_size = static_cast<float>(font_size),
      .bottom = static_cast<float>(bottom_mm * 72) / 25.4f,
      .position = options->position,
      .format = options->format,
      .total = options->source_total_page_count,
      .show_first_page = options->show_first_page,
  };
}

std::string page_number_text(const PageNumberStamp& stamp, std::uint32_t source_page_index) {
  // The largest index stays as it is, so adding one cannot wrap to 0.
  const std::uint32_t n = source_page_index == std::numeric_limits<std::uint32_t>::max() ? source_page_index
                                                                                        : source_page_index + 1;
  // The total is raised to at least n, so text such as "7 / 5" never appears.
  const std::uint32_t t = stamp.total ? std::max(*stamp.total, n) : n;
  switch (stamp.format) {
    case PageNumberFormat::Number: return std::to_string(n);
    case PageNumberFormat::PageNumber: return "Page " + std::to_string(n);
    case PageNumberFormat::NumberOfTotal: return std::to_string(n) + " / " + std::to_string(t);
    case PageNumberFormat::PageNumberOfTotal: return "Page " + std::to_string(n) + " / " + std::to_string(t);
  }
  return std::to_string(n);
}

void append_page_number(std::string& ops, const PageNumberStamp& stamp, const CellBox& cell,
                        std::uint32_t source_page_index) {
  if (source_page_index == 0 && !stamp.show_first_page) return;
  const std::string text = page_number_text(stamp, source_page_index);
  const float fs = stamp.font_size;
  // Width is estimated at half the font size per character: "12" at 10 pt is 10 pt wide.
  const float w = static_cast<float>(text.size()) * fs * 0.5f;
  // The upper bound is never below the cell's left edge, so text wider than the cell starts at
  // that edge.
  const float x = std::fmin(std::fmax(text_x(stamp, cell, source_page_index, w), cell.x0),
                            std::fmax((cell.cw + cell.x0) - w, cell.x0));
  const float y0 = cell.y1 - cell.ch;
  // Example: with a 20 pt cell, a 28.35 pt offset and a 10 pt font, the baseline is y0 + 10. The 2
  // pt floor wins over the top limit.
  const float y = std::fmax(std::fmin(y0 + stamp.bottom, cell.y1 - fs), y0 + 2.0f);
  ops += "BT /F1 ";
  append_fixed(ops, fs, 2);
  ops += " Tf ";
  append_fixed(ops, x, 4);
  ops += ' ';
  append_fixed(ops, y, 4);
  ops += " Td (";
  ops += escape_pdf_string(text);
  ops += ") Tj ET\n";
}

}  // namespace pagora::raster
