// Records the imposition planner takes and returns.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pagora {

// Each enumerator's number here is its index into the matching word array below. A new value
// therefore needs its word at the same position, or word() reads past the end of the array.
enum class PagoraLayout : std::uint8_t { Original, TwoUp, FourUp, Auto };
enum class PagoraOrientation : std::uint8_t { Portrait, Landscape };
enum class PagoraPageOrder : std::uint8_t { Normal, OddEven, SaddleStitch, SideStitch };
enum class PagoraBindingEdge : std::uint8_t { None, Left, Right, Top, Mirrored };
enum class PagoraIntent : std::uint8_t {
  OriginalPages,
  MultiUp,
  OddEvenOrder,
  SaddleStitch,
  SideStitch,
  PerfectBinding,
  SpiralBinding,
  LooseLeaf,
  AccordionFold,
  PrepressImposition,
};
enum class PagoraDiagnosticCode : std::uint8_t {
  LayoutAutoResolved,
  LayoutForcedForBinding,
  OrientationForcedForBinding,
  BlankPagesInserted,
  BindingMarginApplied,
  FutureCapabilityPlaceholder,
};
// The words "info", "warning" and "blocker" sit at indices 0, 1 and 2, the numbers of Info,
// Warning and Blocker.
enum class PagoraDiagnosticSeverity : std::uint8_t { Info, Warning, Blocker };

// JSON words of each enumeration, indexed by the value's number.
inline constexpr std::array<std::string_view, 4> kLayoutWords{"original", "twoUp", "fourUp", "auto"};
inline constexpr std::array<std::string_view, 2> kOrientationWords{"portrait", "landscape"};
inline constexpr std::array<std::string_view, 4> kPageOrderWords{"normal", "oddEven", "saddleStitch",
                                                                 "sideStitch"};
// There are five words for the five binding edges, with "none" at index 0, which is also the
// default edge of requests and plans.
inline constexpr std::array<std::string_view, 5> kBindingEdgeWords{"none", "left", "right", "top", "mirrored"};
inline constexpr std::array<std::string_view, 10> kIntentWords{
    "originalPages", "multiUp",       "oddEvenOrder", "saddleStitch",  "sideStitch",
    "perfectBinding", "spiralBinding", "looseLeaf",    "accordionFold", "prepressImposition"};
inline constexpr std::array<std::string_view, 6> kDiagnosticCodeWords{
    "layoutAutoResolved",   "layoutForcedForBinding", "orientationForcedForBinding",
    "blankPagesInserted",   "bindingMarginApplied",   "futureCapabilityPlaceholder"};
inline constexpr std::array<std::string_view, 3> kDiagnosticSeverityWords{"info", "warning", "blocker"};

// Casts the value to its number and indexes the table: PagoraLayout::FourUp is 2, which gives
// "fourUp".
constexpr std::string_view word(PagoraLayout v) { return kLayoutWords[static_cast<std::size_t>(v)]; }
constexpr std::string_view word(PagoraOrientation v) { return kOrientationWords[static_cast<std::size_t>(v)]; }
constexpr std::string_view word(PagoraPageOrder v) { return kPageOrderWords[static_cast<std::size_t>(v)]; }
constexpr std::string_view word(PagoraBindingEdge v) { return kBindingEdgeWords[static_cast<std::size_t>(v)]; }
constexpr std::string_view word(PagoraIntent v) { return kIntentWords[static_cast<std::size_t>(v)]; }
constexpr std::string_view word(PagoraDiagnosticCode v) {
  return kDiagnosticCodeWords[static_cast<std::size_t>(v)];
}
constexpr std::string_view word(PagoraDiagnosticSeverity v) {
  return kDiagnosticSeverityWords[static_cast<std::size_t>(v)];
}

// A default-constructed value has zero bleed and zero creep compensation, and every mark flag set
// to false.
struct PagoraPrepressOptions {
  std::uint16_t bleed_mm = 0;
  bool crop_marks = false;
  bool registration_marks = false;
  bool color_bars = false;
  bool fold_marks = false;
  // This field is 32 bits wide, unlike the 16-bit bleed_mm, so it holds values up to 4294967295.
  std::uint32_t creep_compensation_max_microns = 0;

  bool operator==(const PagoraPrepressOptions&) const = default;
};

// A default request keeps the original layout, portrait orientation and normal page order, with no
// signature page count, no binding edge and a zero margin. The defaulted == compares every field,
// and page_indices element by element.
struct PagoraPlanRequest {
  std::vector<std::uint32_t> page_indices;
  PagoraLayout layout = PagoraLayout::Original;
  PagoraOrientation orientation = PagoraOrientation::Portrait;
  PagoraPageOrder page_order = PagoraPageOrder::Normal;
  std::optional<std::uint64_t> signature_page_count;
  PagoraBindingEdge binding_edge = PagoraBindingEdge::None;
  // A 16-bit unsigned value, so it can hold 0 to 65535.
  std::uint16_t binding_margin_mm = 0;
  PagoraPrepressOptions prepress;

  bool operator==(const PagoraPlanRequest&) const = default;
};

struct PagoraGrid {
  std::uint64_t cols = 0;
  std::uint64_t rows = 0;

  bool operator==(const PagoraGrid&) const = default;
};

// A slot holds a source page index; nullopt is a blank slot.
using PagoraSlot = std::optional<std::uint32_t>;

struct PagoraSheet {
  PagoraGrid grid;
  std::vector<PagoraSlot> items;

  bool operator==(const PagoraSheet&) const = default;
};

// A default-constructed diagnostic is an Info-severity LayoutAutoResolved entry with both counts
// at zero.
struct PagoraDiagnostic {
  PagoraDiagnosticCode code = PagoraDiagnosticCode::LayoutAutoResolved;
  PagoraDiagnosticSeverity severity = PagoraDiagnosticSeverity::Info;
  std::uint64_t source_page_count = 0;
  std::uint64_t blank_page_count = 0;

  bool operator==(const PagoraDiagnostic&) const = default;
};

// Holds the requested and the effective layout and orientation side by side, so a single record
// carries both the values asked for and the values that resulted.
struct PagoraPlan {
  PagoraIntent intent = PagoraIntent::OriginalPages;
  PagoraLayout requested_layout = PagoraLayout::Original;
  PagoraLayout effective_layout = PagoraLayout::Original;
  PagoraOrientation requested_orientation = PagoraOrientation::Portrait;
  PagoraOrientation effective_orientation = PagoraOrientation::Portrait;
  PagoraPageOrder page_order = PagoraPageOrder::Normal;
  // When the plan is written as JSON, an absent value appears as null.
  std::optional<std::uint64_t> signature_page_count;
  PagoraBindingEdge binding_edge = PagoraBindingEdge::None;
  std::uint16_t binding_margin_mm = 0;
  PagoraPrepressOptions prepress;
  std::uint64_t source_page_count = 0;
  std::uint64_t placed_source_page_count = 0;
  std::uint64_t blank_page_count = 0;
  // Both vectors are empty by default. The defaulted == compares sheets and diagnostics in order,
  // element by element.
  std::vector<PagoraSheet> sheets;
  std::vector<PagoraDiagnostic> diagnostics;

  bool operator==(const PagoraPlan&) const = default;
};

// A planner failure: `code` is one of the planner's fixed code texts.
struct PagoraPlanError {
  // Because this is a view, the text it refers to must outlive the error. The defaulted ==
  // compares the viewed characters, not their addresses.
  std::string_view code;
  std::string message;

  bool operator==(const PagoraPlanError&) const = default;
};

}  // namespace pagora
