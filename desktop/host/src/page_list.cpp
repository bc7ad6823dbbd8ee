/*
 * Turns a comma-separated list of one-based page numbers and ranges into sorted, distinct,
 * zero-based indices. parse_page_list splits the text on commas and passes each trimmed, nonempty
 * part to parse_part. parse_part reads either one number or a "first-last" range through
 * parse_page_number. merge_ranges then sorts and fuses the ranges and counts their pages, so both
 * size bounds are checked before any index is written out. The first failing part's message is
 * returned unchanged.
 */
#include "page_list.hpp"

#include <algorithm>

#include "pagora/support/white_space.hpp"

namespace pagora::desktop {
namespace {

// A range of zero-based indices, both ends included.
struct IndexRange {
  std::uint32_t first;
  std::uint32_t last;
};

std::string invalid_page_number(std::string_view text) {
  return "Invalid page number: " + std::string(text);
}

// A part with no hyphen is one page. Otherwise the first hyphen splits it, so "3-5" gives {2, 4}.
// "-5" fails because its left side is empty, and "3-5-7" fails because its right side "5-7" holds
// a hyphen.
std::expected<IndexRange, std::string> parse_part(std::string_view part) {
  const auto hyphen = part.find('-');
  if (hyphen == std::string_view::npos) {
    // The part is not trimmed here because parse_page_list has already trimmed it; only the two
    // sides of a range need their own trimming.
    auto index = parse_page_number(part);
    if (!index) return std::unexpected(std::move(index.error()));
    return IndexRange{*index, *index};
  }
  auto first = parse_page_number(utf8::trim_white_space(part.substr(0, hyphen)));
  if (!first) return std::unexpected(std::move(first.error()));
  auto last = parse_page_number(utf8::trim_white_space(part.substr(hyphen + 1)));
  if (!last) return std::unexpected(std::move(last.error()));
  // Equal ends are accepted, so "4-4" is a single page.
  if (*last < *first) return std::unexpected("Invalid descending page range: " + std::string(part));
  return IndexRange{*first, *last};
}

// Sorts and merges overlapping or touching ranges; returns how many indices they hold.
std::uint64_t merge_ranges(std::vector<IndexRange>& ranges) {
  // Only the first index is compared, which is enough for the merge below: every range whose start
  // is not past the kept range's end plus one gets folded into it.
  std::sort(ranges.begin(), ranges.end(), [](IndexRange a, IndexRange b) { return a.first < b.first; });
  std::size_t kept = 0;
  for (const IndexRange& range : ranges) {
    // Widening to 64 bits keeps last + 1 from wrapping when last is UINT32_MAX. For example, {0,2}
    // and {3,5} touch because 3 <= 2 + 1, so they become {0,5}.
    if (kept > 0 && std::uint64_t{range.first} <= std::uint64_t{ranges[kept - 1].last} + 1) {
      ranges[kept - 1].last = std::max(ranges[kept - 1].last, range.last);
    } else {
      // The ranges are compacted in place; kept never passes the position being read, so no range
      // is overwritten before it is examined.
      ranges[kept++] = range;
    }
  }
  ranges.resize(kept);
  std::uint64_t count = 0;
  // After merging, no index is counted twice, so "1-5,3-7" counts 7 pages, not 10.
  for (const IndexRange& range : ranges) count += std::uint64_t{range.last} - range.first + 1;
  return count;
}

}  // namespace

std::string too_many_pages_error(std::uint64_t count) {
  return "At most " + std::to_string(kMaxSelectedPages) + " pages can be selected for pagora; the selection holds " +
         std::to_string(count) + ".";
}

// A lone "+" or "-" is rejected with the whole text in the message. Any other leading "-" fails at
// the digit check. "+007" reads as page 7, which is index 6.
std::expected<std::uint32_t, std::string> parse_page_number(std::string_view text) {
  std::string_view digits = text;
  if (digits.size() == 1 && (digits[0] == '+' || digits[0] == '-')) return std::unexpected(invalid_page_number(text));
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::unexpected(invalid_page_number(text));
  std::uint64_t value = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') return std::unexpected(invalid_page_number(text));
    value = value * 10 + static_cast<std::uint64_t>(ch - '0');
    // Checking after every digit stops the value at most one digit past UINT32_MAX, so it never
    // overflows 64 bits. The largest page accepted, 4294967295, becomes index 4294967294.
    if (value > UINT32_MAX) return std::unexpected(invalid_page_number(text));
  }
  // "0" and "000" get their own message rather than the generic invalid-number one.
  if (value == 0) return std::unexpected(std::string("Pages are 1-based; page 0 is invalid."));
  return static_cast<std::uint32_t>(value - 1);
}

// Ranges are merged before they are expanded, so the bound is checked on the distinct
// pages without allocating for them, and the expansion is already sorted and distinct.
std::expected<std::vector<std::uint32_t>, std::string> parse_page_list(std::string_view text) {
  std::vector<IndexRange> ranges;
  std::size_t start = 0;
  // The loop condition is "<=" so the part after the last comma, or the whole of an empty text, is
  // still visited. Setting start to size + 1 ends the loop.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view part = utf8::trim_white_space(text.substr(start, comma - start));
    start = comma + 1;
    // Skipping empty parts accepts "1,,3" and a trailing comma. An empty or blank text ends with a
    // count of 0 and gets the at-least-two error.
    if (part.empty()) continue;
    auto range = parse_part(part);
    if (!range) return std::unexpected(std::move(range.error()));
    ranges.push_back(*range);
  }
  const std::uint64_t count = merge_ranges(ranges);
  // Too many pages is reported before too few, and both counts are of distinct pages.
  if (count > kMaxSelectedPages) return std::unexpected(too_many_pages_error(count));
  if (count < 2) return std::unexpected(std::string("At least two pages are required for pagora."));
  std::vector<std::uint32_t> indices;
  indices.reserve(count);
  for (const IndexRange& range : ranges) {
    // The 64-bit counter lets the loop end even when last is the largest 32-bit value.
    for (std::uint64_t index = range.first; index <= range.last; ++index) indices.push_back(static_cast<std::uint32_t>(index));
  }
  return indices;
}

}  // namespace pagora::desktop
