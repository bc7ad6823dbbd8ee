/*
 * Checks that a page selection has at least two entries and is strictly increasing.
 */
#include "pagora/imposition.hpp"
#include "planner_errors.hpp"

namespace pagora {

std::expected<void, PagoraPlanError> validate_page_selection(std::span<const std::uint32_t> page_indices) {
  if (page_indices.size() < 2) return std::unexpected(planner_errors::needs_at_least_two_pages());
  // The strict comparison rejects duplicates as well as descending pairs; for example, {1, 3, 3}
  // fails at the second 3.
  for (std::size_t i = 1; i < page_indices.size(); ++i) {
    if (page_indices[i] <= page_indices[i - 1]) {
      return std::unexpected(planner_errors::selection_not_sorted_unique());
    }
  }
  return {};
}

}  // namespace pagora
