/*
 * Builds the text of each object of an image-only PDF and fixes the object numbers: catalog 1,
 * page tree 2, an optional font 3, then for each side its images, its content stream and its page.
 * The numbers follow from the placed-cell counts alone, so the page tree can be written before any
 * pixels exist. xref_table and trailer_text close the file from the recorded byte offsets.
 */
#include "pdf_objects.hpp"

#include <cassert>
#include <cstdio>

#include "fixed_text.hpp"

namespace pagora::raster {
namespace {

// Joins with single spaces; an empty list gives an empty string.
std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += ' ';
    out += parts[i];
  }
  return out;
}

}  // namespace

std::vector<SideObjects> number_side_objects(std::span<const std::uint64_t> placed_per_side, bool numbering) {
  std::vector<SideObjects> sides;
  sides.reserve(placed_per_side.size());
  // The last number already taken: 2 without the font, 3 with it. For example, with numbering and
  // sides of 2 and 0 placed cells, side one gets images 4 and 5, content 6 and page 7, and side
  // two gets content 8 and page 9.
  std::uint64_t created = numbering ? kFontObject : kPageTreeObject;
  for (const std::uint64_t placed : placed_per_side) {
    const SideObjects side{.first_image = created + 1, .placed = placed};
    sides.push_back(side);
    created = side.page();
  }
  return sides;
}

std::uint64_t count_placed(const RasterSheet& sheet) {
  std::uint64_t placed = 0;
  for (const RasterCell& cell : sheet.cells) placed += cell.placed() ? 1 : 0;
  return placed;
}

std::vector<std::string> format_object_refs(std::span<const std::uint64_t> numbers) {
  std::vector<std::string> refs;
  refs.reserve(numbers.size());
  for (const std::uint64_t n : numbers) refs.push_back(std::to_string(n) + " 0 R");
  return refs;
}

std::vector<std::string> format_xobject_entries(std::span<const RasterCell> cells, std::uint64_t first_image) {
  std::vector<std::string> entries;
  std::uint64_t image = first_image;
  for (std::size_t slot = 0; slot < cells.size(); ++slot) {
    if (!cells[slot].placed()) continue;
    // The name follows the cell's slot, but the number counts placed cells only: cells [placed,
    // empty, placed] starting from 4 give /Im1 4 0 R and /Im3 5 0 R.
    entries.push_back("/Im" + std::to_string(slot + 1) + " " + std::to_string(image) + " 0 R");
    ++image;
  }
  return entries;
}

std::string page_tree_text(std::span<const SideObjects> sides) {
  std::vector<std::uint64_t> pages;
  pages.reserve(sides.size());
  for (const SideObjects& side : sides) pages.push_back(side.page());
  return "<< /Type /Pages /Kids [" + join(format_object_refs(pages)) + "] /Count " + std::to_string(sides.size()) +
         " >>";
}

std::string page_text(const RasterSheet& sheet, const SideObjects& objects, bool numbering) {
  // The parent reference 2 must match kPageTreeObject.
  std::string text = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
  append_fixed(text, sheet.page_width_pt, 2);
  text += ' ';
  append_fixed(text, sheet.page_height_pt, 2);
  text += "] /Resources << /XObject << ";
  text += join(format_xobject_entries(sheet.cells, objects.first_image));
  text += " >> ";
  if (numbering) text += "/Font << /F1 " + std::to_string(kFontObject) + " 0 R >> ";
  text += ">> /Contents " + std::to_string(objects.content()) + " 0 R >>";
  return text;
}

std::string image_head(std::uint32_t width_px, std::uint32_t height_px, std::uint64_t length) {
  return "<< /Type /XObject /Subtype /Image /Width " + std::to_string(width_px) + " /Height " +
         std::to_string(height_px) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length " +
         std::to_string(length) + " >>\nstream\n";
}

std::string content_head(std::uint64_t length) { return "<< /Length " + std::to_string(length) + " >>\nstream\n"; }

std::string object_start(std::uint64_t number) { return std::to_string(number) + " 0 obj\n"; }

std::string xref_table(std::span<const std::uint64_t> offsets) {
  // The count includes object 0, which heads the free list.
  std::string table = "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  table.reserve(table.size() + offsets.size() * 20);
  for (const std::uint64_t offset : offsets) {
    assert(offset <= kMaxXrefOffset);
    char entry[21];
    // Ten digits, a space, five digits, a space, 'n', a space and a line feed make exactly 20
    // bytes; the 21st byte holds snprintf's terminator, which the append leaves out.
    std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(offset));
    table.append(entry, 20);
  }
  return table;
}

std::string trailer_text(std::uint64_t object_count, std::uint64_t xref_offset) {
  // /Size also counts object 0, and /Root is the catalog, object 1.
  return "trailer\n<< /Size " + std::to_string(object_count + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref_offset) + "\n%%EOF\n";
}

}  // namespace pagora::raster
