// Enumeration words of the planner request.
#include <algorithm>
#include <array>

#include "pagora/json/data_error_text.hpp"
#include "pagora/plan_json.hpp"

namespace pagora {

namespace {

// Finds the word's position in `words` by exact, case-sensitive comparison and casts that index to
// the enumeration, so each word array must list its words in enumerator order starting at zero.
template <class Enum, std::size_t N>
std::expected<Enum, std::string> lookup_word(std::string_view word, const std::array<std::string_view, N>& words) {
  const auto found = std::ranges::find(words, word);
  // A miss returns the unknown-variant message naming the word and every accepted one, as in
  // "unknown variant `Portrait`, expected `portrait` or `landscape`".
  if (found == words.end()) return std::unexpected(json::unknown_variant_text(word, words));
  return static_cast<Enum>(found - words.begin());
}

}  // namespace

std::expected<PagoraLayout, std::string> read_layout_variant(std::string_view word) {
  return lookup_word<PagoraLayout>(word, kLayoutWords);
}

std::expected<PagoraOrientation, std::string> read_orientation_variant(std::string_view word) {
  return lookup_word<PagoraOrientation>(word, kOrientationWords);
}

std::expected<PagoraPageOrder, std::string> read_page_order_variant(std::string_view word) {
  return lookup_word<PagoraPageOrder>(word, kPageOrderWords);
}

std::expected<PagoraBindingEdge, std::string> read_binding_edge_variant(std::string_view word) {
  return lookup_word<PagoraBindingEdge>(word, kBindingEdgeWords);
}

}  // namespace pagora
