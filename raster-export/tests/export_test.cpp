// The export entry points over a scripted renderer: single files, front/back pairs, the
// padding side, summaries, and what stays on disk when a step fails.
#include <gtest/gtest.h>

#include "export_streams.hpp"
#include "raster_export/export.hpp"
#include "request_builders.hpp"
#include "sheet_rendering.hpp"
#include "test_support.hpp"

namespace pagora::raster {
namespace {

using namespace testing_support;

// Counts every occurrence, overlapping ones included, because each search resumes one byte past
// the last hit.
std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Both the file's own cross-reference check and qpdf's check must report nothing.
void expect_sound_pdf(const std::filesystem::path& path) {
  const std::string file = read_text(path);
  EXPECT_EQ(xref_faults(file), "") << path;
  EXPECT_EQ(qpdf_faults(path), "") << path;
}

// Nine pages four-up need ceil(9 / 4) = 3 sides, each placed page is one image, and out.pdf must
// be the only entry left.
TEST(ExportSingle, WritesEverySideWithoutPadding) {
  TempDir dir;
  FakeRenderer renderer;
  const auto request = request_for(9, PagoraLayout::FourUp, PagoraOrientation::Portrait);
  auto plan = plan_raster_export(request);
  ASSERT_TRUE(plan);
  auto summary = export_single(request, *plan, renderer, dir / "out.pdf");
  ASSERT_TRUE(summary) << summary.error();
  EXPECT_EQ(summary->output_page_count, 3u);
  // byte_len must equal the size of the file on disk.
  EXPECT_EQ(summary->byte_len, std::filesystem::file_size(dir / "out.pdf"));
  EXPECT_EQ(summary->path, (dir / "out.pdf").string());
  const std::string file = read_text(dir / "out.pdf");
  EXPECT_NE(file.find("/Count 3 >>"), std::string::npos);
  EXPECT_EQ(inflated_images(file).size(), 9u);
  expect_sound_pdf(dir / "out.pdf");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.pdf"});
}

TEST(ExportSingle, RenderFailureLeavesTheTargetAsItWas) {
  TempDir dir;
  write_text(dir / "out.pdf", "earlier");
  FakeRenderer renderer;
  // Page index 4 is scripted to block, so the error names page 5 and no later page is rendered.
  renderer.script[4] = blocked_result("no page");
  const auto request = request_for(8, PagoraLayout::TwoUp, PagoraOrientation::Landscape);
  auto plan = plan_raster_export(request);
  ASSERT_TRUE(plan);
  auto summary = export_single(request, *plan, renderer, dir / "out.pdf");
  ASSERT_FALSE(summary);
  EXPECT_EQ(summary.error(), "pagora-render-failed-page-5: no page");
  EXPECT_EQ(renderer.calls.back(), 4u);
  // The earlier file keeps its text, and no other entry is left beside it.
  EXPECT_EQ(read_text(dir / "out.pdf"), "earlier");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.pdf"});
}

TEST(ExportRasterPdf, PlannerRefusalTouchesNoFile) {
  TempDir dir;
  const auto request = request_for(1, PagoraLayout::TwoUp, PagoraOrientation::Landscape);
  // No PDF bytes are given; the expected planner error for a one-page two-up request shows the
  // refusal comes first, and the folder stays empty.
  auto summary = export_raster_pdf({}, request, dir / "out.pdf");
  ASSERT_FALSE(summary);
  EXPECT_EQ(summary.error(), "pagora-needs-at-least-two-pages: Pagora requires at least two selected pages.");
  EXPECT_TRUE(dir.entries().empty());
}

// Expected page counts and image counts of the front and back files for one request.
struct FrontBackCase {
  const char* name;
  std::uint32_t pages;
  PagoraLayout layout;
  std::uint64_t fronts;
  std::uint64_t backs;
  std::size_t front_images;
  std::size_t back_images;
};

void PrintTo(const FrontBackCase& c, std::ostream* os) { *os << c.name; }

// Sides alternate front and back by position. Two pages make one side, so the back is a blank
// padding side with no images. Ten pages four-up make three sides: sides 1 and 3 go in front with
// 4 + 2 images, and side 2 plus padding go behind.
const FrontBackCase kFrontBackCases[] = {
    {"OneSideGetsABlankBack", 2, PagoraLayout::TwoUp, 1, 1, 2, 0},
    {"ThreeFourUpSidesPadTheBack", 10, PagoraLayout::FourUp, 2, 2, 6, 4},
    {"FourSidesNeedNoPadding", 8, PagoraLayout::TwoUp, 2, 2, 4, 4},
};

class FrontBack : public testing::TestWithParam<FrontBackCase> {};

TEST_P(FrontBack, SplitsSidesByPosition) {
  const FrontBackCase& c = GetParam();
  TempDir dir;
  FakeRenderer renderer;
  const auto request = request_for(c.pages, c.layout, PagoraOrientation::Landscape);
  auto plan = plan_raster_export(request);
  ASSERT_TRUE(plan);
  auto summary = export_front_back(request, *plan, renderer, dir / "front.pdf", dir / "back.pdf");
  ASSERT_TRUE(summary) << summary.error();
  EXPECT_EQ(summary->front.output_page_count, c.fronts);
  EXPECT_EQ(summary->back.output_page_count, c.backs);
  EXPECT_EQ(summary->front.byte_len, std::filesystem::file_size(dir / "front.pdf"));
  EXPECT_EQ(summary->back.byte_len, std::filesystem::file_size(dir / "back.pdf"));

  // Apart from page count, path and size, the back summary must equal the front one, since both
  // describe one plan.
  RasterExportSummary back_as_front = summary->back;
  back_as_front.output_page_count = summary->front.output_page_count;
  back_as_front.path = summary->front.path;
  back_as_front.byte_len = summary->front.byte_len;
  EXPECT_EQ(back_as_front, summary->front);

  const std::string front = read_text(dir / "front.pdf");
  const std::string back = read_text(dir / "back.pdf");
  // Each file's page tree /Count must match the page count in its summary.
  EXPECT_NE(front.find("/Count " + std::to_string(c.fronts) + " >>"), std::string::npos);
  EXPECT_NE(back.find("/Count " + std::to_string(c.backs) + " >>"), std::string::npos);
  EXPECT_EQ(inflated_images(front).size(), c.front_images);
  EXPECT_EQ(inflated_images(back).size(), c.back_images);
  expect_sound_pdf(dir / "front.pdf");
  expect_sound_pdf(dir / "back.pdf");
  // Only the two targets remain, with no other entry left in the folder.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"back.pdf", "front.pdf"}));
}

INSTANTIATE_TEST_SUITE_P(Export, FrontBack, testing::ValuesIn(kFrontBackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrontBack, FrontsAndBacksAlternateInPlanOrder) {
  TempDir dir;
  FakeRenderer renderer;
  const auto request = request_for(8, PagoraLayout::TwoUp, PagoraOrientation::Landscape);
  auto plan = plan_raster_export(request);
  ASSERT_TRUE(plan);
  ASSERT_TRUE(export_front_back(request, *plan, renderer, dir / "front.pdf", dir / "back.pdf"));
  // Each page is rendered once, in plan order, not front file first.
  EXPECT_EQ(renderer.calls, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  // Sides 1 and 3 (pages 0, 1, 4, 5) are fronts; the fake's red level is the page index.
  const auto front = inflated_images(read_text(dir / "front.pdf"));
  const auto back = inflated_images(read_text(dir / "back.pdf"));
  ASSERT_EQ(front.size(), 4u);
  ASSERT_EQ(back.size(), 4u);
  const std::uint8_t front_pages[] = {0, 1, 4, 5};
  const std::uint8_t back_pages[] = {2, 3, 6, 7};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(front[i][0], front_pages[i]);
    EXPECT_EQ(back[i][0], back_pages[i]);
  }
}

TEST(FrontBack, PaddingSideOfANumberedExportShowsNoNumber) {
  TempDir dir;
  FakeRenderer renderer;
  auto request = request_for(2, PagoraLayout::TwoUp, PagoraOrientation::Landscape);
  // Page numbering is turned on with default options.
  request.page_numbering = PagoraPageNumberOptions{};
  request.page_numbering->enabled = true;
  auto plan = plan_raster_export(request);
  ASSERT_TRUE(plan);
  ASSERT_TRUE(export_front_back(request, *plan, renderer, dir / "front.pdf", dir / "back.pdf"));
  const std::string back = read_text(dir / "back.pdf");
  // The padding back side has no numbers to show, yet it still declares the font and its /F1
  // resource, with an empty XObject dictionary and a zero-length content stream.
  EXPECT_NE(back.find("3 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"), std::string::npos);
  EXPECT_NE(back.find("/XObject <<  >> /Font << /F1 3 0 R >> >>"), std::string::npos);
  EXPECT_NE(back.find("<< /Length 0 >>\nstream\nendstream"), std::string::npos);
  // Two placed pages on the front side give two number operators.
  EXPECT_EQ(count_of(read_text(dir / "front.pdf"), " Tj ET\n"), 2u);
}

TEST(FrontBack, FailedBackLeavesTheCompleteFront) {
  TempDir dir;
  FakeRenderer renderer;
  const auto request = request_for(6, PagoraLayout::TwoUp, PagoraOrientation::Landscape);
  auto plan = plan_raster_export(request);
  ASSERT_TRUE(plan);
  // The back's folder does not exist, so its write fails with errno 2 after the front has been
  // written in full.
  auto summary = export_front_back(request, *plan, renderer, dir / "front.pdf", dir / "absent" / "back.pdf");
  ASSERT_FALSE(summary);
  // A write error carries the system message followed by the errno in the form os error N.
  EXPECT_EQ(summary.error(), "pagora-write-failed: No such file or directory (os error 2)");
  EXPECT_NE(read_text(dir / "front.pdf").find("/Count 2 >>"), std::string::npos);
  expect_sound_pdf(dir / "front.pdf");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"front.pdf"});
}

TEST(FrontBack, FailedFrontLeavesTheBackUntouched) {
  TempDir dir;
  write_text(dir / "back.pdf", "earlier back");
  FakeRenderer renderer;
  const auto request = request_for(6, PagoraLayout::TwoUp, PagoraOrientation::Landscape);
  auto plan = plan_raster_export(request);
  ASSERT_TRUE(plan);
  auto summary = export_front_back(request, *plan, renderer, dir / "absent" / "front.pdf", dir / "back.pdf");
  ASSERT_FALSE(summary);
  // The front's folder is missing; the export stops there, so the back keeps its earlier text.
  EXPECT_EQ(summary.error(), "pagora-write-failed: No such file or directory (os error 2)");
  EXPECT_EQ(read_text(dir / "back.pdf"), "earlier back");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"back.pdf"});
}

TEST(FrontBack, RenderFailureTouchesNeitherFile) {
  TempDir dir;
  write_text(dir / "front.pdf", "earlier front");
  FakeRenderer renderer;
  // Page index 5 is on the last side, after the first front side and the back side have rendered,
  // yet neither file changes.
  renderer.script[5] = blocked_result("gone");
  const auto request = request_for(6, PagoraLayout::TwoUp, PagoraOrientation::Landscape);
  auto plan = plan_raster_export(request);
  ASSERT_TRUE(plan);
  auto summary = export_front_back(request, *plan, renderer, dir / "front.pdf", dir / "back.pdf");
  ASSERT_FALSE(summary);
  EXPECT_EQ(summary.error(), "pagora-render-failed-page-6: gone");
  EXPECT_EQ(read_text(dir / "front.pdf"), "earlier front");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"front.pdf"});
}

// Where a target goes: a folder that has an earlier file of that name, a folder that does
// not exist, or a file system too small for one side.
enum class Place { Folder, Missing, Full };

// One scenario: whether front and back are written, where each target goes, which page fails to
// render, and the error expected.
struct RankCase {
  const char* name;
  bool front_back;
  Place front;  // or the single file
  Place back;
  std::optional<std::uint32_t> unrenderable;
  std::string error;
};

void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name; }

const std::string kRenderFailed = "pagora-render-failed-page-6: gone";
const std::string kMissing = "pagora-write-failed: No such file or directory (os error 2)";
const std::string kNoSpace = "pagora-write-failed: No space left on device (os error 28)";

// Six pages two-up: fronts are sides 1 and 3 (pages 0, 1, 4, 5), the back is side 2 and a
// padding side; page 5 is on the last side, after both files have had a side.
const RankCase kRankCases[] = {
    {"SingleMissingFolder", false, Place::Missing, Place::Folder, 5, kRenderFailed},
    {"SingleFullDisk", false, Place::Full, Place::Folder, 5, kRenderFailed},
    {"SingleFullDiskAlone", false, Place::Full, Place::Folder, std::nullopt, kNoSpace},
    {"FrontMissingFolder", true, Place::Missing, Place::Folder, 5, kRenderFailed},
    {"FrontFullDisk", true, Place::Full, Place::Folder, 5, kRenderFailed},
    {"BackFullDisk", true, Place::Folder, Place::Full, 5, kRenderFailed},
    {"FrontFailureBeforeBack", true, Place::Missing, Place::Full, std::nullopt, kMissing},
    {"BackFullDiskAlone", true, Place::Folder, Place::Full, std::nullopt, kNoSpace},
};

class RenderFailureOutranksWrite : public testing::TestWithParam<RankCase> {};

TEST_P(RenderFailureOutranksWrite, AndNoTemporaryFileRemains) {
  const RankCase& c = GetParam();
  TempDir folder;
  TinyFileSystem tiny(64 * 1024);
  // A target on the full file system needs the mounted tmpfs; without the mount the case is
  // skipped.
  if ((c.front == Place::Full || (c.front_back && c.back == Place::Full)) && !tiny.mounted()) {
    GTEST_SKIP() << "mounting a tmpfs needs root";
  }
  // A Folder target starts with an earlier file, so the test can tell whether it was replaced.
  const auto target = [&](Place place, const std::string& name) {
    if (place == Place::Folder) write_text(folder / name, "earlier");
    return place == Place::Folder ? folder / name : place == Place::Missing ? folder / "absent" / name : tiny / name;
  };
  FakeRenderer renderer;
  // The first side of each file, in noise: it outgrows the tiny file system and the
  // writer's buffer at once.
  for (const std::uint32_t page : {0u, 2u}) renderer.script[page] = rendered_result(noise_png(page));
  // Page index 5 is on the last side, so every write has had its chance before the render fails.
  if (c.unrenderable) renderer.script[*c.unrenderable] = blocked_result("gone");
  const auto request = request_for(6, PagoraLayout::TwoUp, PagoraOrientation::Landscape);
  auto plan = plan_raster_export(request);
  ASSERT_TRUE(plan);

  std::string error;
  std::vector<std::string> folder_files;
  if (c.front_back) {
    const auto front = target(c.front, "front.pdf");
    const auto back = target(c.back, "back.pdf");
    // The listing is taken before the export; afterwards the names must be the same, so no
    // temporary or partial file stays.
    folder_files = folder.entries();
    auto summary = export_front_back(request, *plan, renderer, front, back);
    ASSERT_FALSE(summary);
    error = summary.error();
  } else {
    const auto path = target(c.front, "out.pdf");
    folder_files = folder.entries();
    auto summary = export_single(request, *plan, renderer, path);
    ASSERT_FALSE(summary);
    error = summary.error();
  }
  // A render failure is reported even when a write has already failed, as SingleFullDisk and
  // FrontFullDisk expect.
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(folder.entries(), folder_files);
  if (tiny.mounted()) {
    // The small file system must be left with no entries either.
    EXPECT_TRUE(tiny.entries().empty());
  }
  // Only a failed back leaves a new file: the complete front.
  for (const std::string& name : folder_files) {
    // Only BackFullDiskAlone leaves a new front, which was completed before the back ran out of
    // space.
    const bool written = name == "front.pdf" && error == kNoSpace;
    if (written) {
      expect_sound_pdf(folder / name);
    } else {
      EXPECT_EQ(read_text(folder / name), "earlier") << name;
    }
  }
  if (c.unrenderable) {
    // Rendering ends at the page that fails.
    EXPECT_EQ(renderer.calls.back(), *c.unrenderable);
  }
}

INSTANTIATE_TEST_SUITE_P(Export, RenderFailureOutranksWrite, testing::ValuesIn(kRankCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plan that places a page the document lacks is bound to fail: no file is made while
// the pages before it are rendered.
TEST(ExportBeyondTheDocument, MakesNoFileBeforeTheRenderFailure) {
  for (const bool front_back : {false, true}) {
    TempDir dir;
    FakeRenderer renderer;
    // The fake claims five pages while the plan places six, and page index 5 blocks.
    renderer.pages_in_document = 5;
    renderer.script[5] = blocked_result("beyond");
    bool file_seen = false;
    // Checked before every render call, so a file made for an earlier side is caught even if it is
    // removed afterwards.
    renderer.before_render = [&] { file_seen = file_seen || !dir.entries().empty(); };
    const auto request = request_for(6, PagoraLayout::TwoUp, PagoraOrientation::Landscape);
    auto plan = plan_raster_export(request);
    ASSERT_TRUE(plan);
    const std::string error = front_back
                                  ? export_front_back(request, *plan, renderer, dir / "f.pdf", dir / "b.pdf").error()
                                  : export_single(request, *plan, renderer, dir / "out.pdf").error();
    EXPECT_EQ(error, "pagora-render-failed-page-6: beyond") << front_back;
    // Every page up to the failing one is rendered, in plan order.
    EXPECT_EQ(renderer.calls, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5})) << front_back;
    EXPECT_FALSE(file_seen) << front_back;
    EXPECT_TRUE(dir.entries().empty()) << front_back;
  }
}

TEST(ExportBeyondTheDocument, GoesAheadWhenEveryPageRendersAfterAll) {
  TempDir dir;
  FakeRenderer renderer;
  // Only five pages are claimed, but page index 5 is not scripted to block, so it renders and the
  // export completes with six images.
  renderer.pages_in_document = 5;
  const auto request = request_for(6, PagoraLayout::TwoUp, PagoraOrientation::Landscape);
  auto plan = plan_raster_export(request);
  ASSERT_TRUE(plan);
  auto summary = export_single(request, *plan, renderer, dir / "out.pdf");
  ASSERT_TRUE(summary) << summary.error();
  EXPECT_EQ(inflated_images(read_text(dir / "out.pdf")).size(), 6u);
  expect_sound_pdf(dir / "out.pdf");
}

TEST(BlankCells, AreAllBlank) {
  // blank_cells gives the requested number of unplaced cells, and none for zero.
  const auto cells = blank_cells(4);
  ASSERT_EQ(cells.size(), 4u);
  for (const RasterCell& cell : cells) EXPECT_FALSE(cell.placed());
  EXPECT_TRUE(blank_cells(0).empty());
}

}  // namespace
}  // namespace pagora::raster
