// Texts of the objects of the image-only PDF, and the numbering of its objects.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "raster_export/records.hpp"

namespace pagora::raster {

inline constexpr std::string_view kPdfHeader{"%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", 15};
inline constexpr std::string_view kCatalogText{"<< /Type /Catalog /Pages 2 0 R >>"};
inline constexpr std::string_view kFontText{"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
inline constexpr std::uint64_t kPageTreeObject = 2;
inline constexpr std::uint64_t kFontObject = 3;

// Object numbers of one side: images first_image .. first_image + k - 1, then the
// content stream, then the page.
struct SideObjects {
  std::uint64_t first_image = 0;
  std::uint64_t placed = 0;
  std::uint64_t content() const { return first_image + placed; }
  std::uint64_t page() const { return first_image + placed + 1; }
};

// Numbers the objects of every side, given each side's count of placed cells.
std::vector<SideObjects> number_side_objects(std::span<const std::uint64_t> placed_per_side, bool numbering);

std::uint64_t count_placed(const RasterSheet& sheet);

// "{number} 0 R" for each number.
std::vector<std::string> format_object_refs(std::span<const std::uint64_t> numbers);

// "/Im{i+1} {image} 0 R" for each placed cell in slot order, `first_image` counting up.
std::vector<std::string> format_xobject_entries(std::span<const RasterCell> cells, std::uint64_t first_image);

std::string page_tree_text(std::span<const SideObjects> sides);
std::string page_text(const RasterSheet& sheet, const SideObjects& objects, bool numbering);

// The image dictionary up to and including "stream\n"; the data and "\nendstream" follow.
std::string image_head(std::uint32_t width_px, std::uint32_t height_px, std::uint64_t length);
// The content-stream dictionary up to and including "stream\n"; the operators follow,
// then "endstream" with no line feed before it.
std::string content_head(std::uint64_t length);

std::string object_start(std::uint64_t number);
inline constexpr std::string_view kObjectEnd{"\nendobj\n"};

// "xref\n0 {count}\n", the free entry and one 20-byte entry per offset.
std::string xref_table(std::span<const std::uint64_t> offsets);
std::string trailer_text(std::uint64_t object_count, std::uint64_t xref_offset);

// Offsets are written as 10 digits, so an object must start below this.
inline constexpr std::uint64_t kMaxXrefOffset = 9'999'999'999;

}  // namespace pagora::raster
