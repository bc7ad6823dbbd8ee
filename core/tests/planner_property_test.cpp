// Properties over many selections: every page placed once, blanks only as padding,
// and each saddle-stitch block reads in order once its sheets are nested and folded.
#include <gtest/gtest.h>

#include <algorithm>

#include "pagora/imposition.hpp"
#include "planner_test_support.hpp"

namespace pagora {
namespace {

using O = PagoraPageOrder;
using L = PagoraLayout;

// Selection with gaps, so page values differ from positions.
std::vector<std::uint32_t> sparse_pages(std::size_t n) {
  std::vector<std::uint32_t> out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint32_t>(3 * i + (i % 2));
  return out;
}

std::size_t padded(std::size_t count) { return (count + 3) / 4 * 4; }

// Reading order of a booklet block: sheet j carries (front left, front right) =
// (4j, 4j+1) and (back left, back right) = (4j+2, 4j+3); sheet 0 is outermost.
std::vector<PagoraSlot> read_folded(std::span<const PagoraSlot> block) {
  const std::size_t sheets = block.size() / 4;
  std::vector<PagoraSlot> out;
  for (std::size_t j = 0; j < sheets; ++j) {
    out.push_back(block[4 * j + 1]);
    out.push_back(block[4 * j + 2]);
  }
  for (std::size_t j = sheets; j-- > 0;) {
    out.push_back(block[4 * j + 3]);
    out.push_back(block[4 * j]);
  }
  return out;
}

std::vector<PagoraSlot> flatten(const PagoraPlan& plan) {
  std::vector<PagoraSlot> out;
  for (const auto& sheet : plan.sheets) out.insert(out.end(), sheet.items.begin(), sheet.items.end());
  return out;
}

void check_sheet_cut(const PagoraPlan& plan, std::size_t slots) {
  const std::size_t k = plan.sheets.front().grid.cols * plan.sheets.front().grid.rows;
  ASSERT_EQ(plan.sheets.size(), (slots + k - 1) / k);
  for (std::size_t i = 0; i < plan.sheets.size(); ++i) {
    const auto size = plan.sheets[i].items.size();
    if (i + 1 < plan.sheets.size()) {
      ASSERT_EQ(size, k);
    }
    ASSERT_GE(size, 1u);
    ASSERT_LE(size, k);
  }
}

TEST(PlannerProperties, EveryPagePlacedOnceBlanksOnlyPadding) {
  // The layout matters only to the orders that do not force it; the signature only to
  // saddle stitch (elsewhere it is ignored, so one odd value stands for all).
  const std::vector<std::optional<std::uint64_t>> saddle_signatures{std::nullopt, 0, 4, 8, 12, 16, 28, 40};
  const std::vector<std::optional<std::uint64_t>> ignored_signature{6};
  const std::vector<L> all_layouts{L::Original, L::TwoUp, L::FourUp, L::Auto};
  const std::vector<L> forced_layout{L::FourUp};
  for (std::size_t n = 2; n <= 90; ++n) {
    const auto pages = sparse_pages(n);
    for (O order : {O::Normal, O::OddEven, O::SaddleStitch, O::SideStitch}) {
      const bool stitched = order == O::SaddleStitch || order == O::SideStitch;
      for (L layout : stitched ? forced_layout : all_layouts) {
        for (const auto& signature : order == O::SaddleStitch ? saddle_signatures : ignored_signature) {
          auto request = testing::make_request(pages, order, layout);
          request.signature_page_count = signature;
          SCOPED_TRACE(::testing::Message() << "n=" << n << " order=" << word(order) << " layout=" << word(layout)
                                            << " signature=" << signature.value_or(0));
          auto plan = plan_imposition(request);
          ASSERT_TRUE(plan);

          const auto slots = flatten(*plan);
          std::vector<std::uint32_t> placed;
          for (const auto& s : slots) {
            if (s) placed.push_back(*s);
          }
          if (order == O::Normal || order == O::SideStitch) {
            ASSERT_EQ(placed, pages);
          } else {
            std::sort(placed.begin(), placed.end());
            ASSERT_EQ(placed, pages);
          }

          std::size_t expected_slots = n;
          if (order == O::SideStitch) expected_slots = n + n % 2;
          if (order == O::SaddleStitch) {
            const std::size_t run = signature.value_or(0) == 0 ? n : std::min<std::size_t>(*signature, n);
            expected_slots = (n / run) * padded(run) + padded(n % run);
            // Each block, folded, reads as its run of pages followed by its blanks.
            std::size_t offset = 0;
            for (std::size_t start = 0; start < n; start += run) {
              const std::size_t len = std::min(run, n - start);
              const std::span<const PagoraSlot> block(slots.data() + offset, padded(len));
              std::vector<PagoraSlot> expected(pages.begin() + static_cast<std::ptrdiff_t>(start),
                                               pages.begin() + static_cast<std::ptrdiff_t>(start + len));
              expected.resize(padded(len));
              ASSERT_EQ(read_folded(block), expected);
              offset += padded(len);
            }
          }
          ASSERT_EQ(slots.size(), expected_slots);
          ASSERT_EQ(plan->source_page_count, n);
          ASSERT_EQ(plan->placed_source_page_count, n);
          ASSERT_EQ(plan->blank_page_count, expected_slots - n);
          check_sheet_cut(*plan, expected_slots);
        }
      }
    }
  }
}

TEST(PlannerProperties, LargeSelectionPlansLinearly) {
  auto request = testing::make_request(testing::pages_from_to(0, 65534), O::SaddleStitch, L::Auto);
  request.signature_page_count = 16;
  auto plan = plan_imposition(request);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->blank_page_count, 1u);
  EXPECT_EQ(plan->sheets.size(), 65536u / 2);
}

}  // namespace
}  // namespace pagora
