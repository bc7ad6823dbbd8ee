// The whole pixel path through the real renderer: a generated PDF with known colours is
// exported, checked by qpdf, and rendered back by pdftoppm.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <dlfcn.h>

#include "raster_export/export.hpp"
#include "raster_export/sheet_preparation.hpp"
#include "request_builders.hpp"
#include "test_support.hpp"

namespace pagora::raster {
namespace {

using namespace testing_support;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// 200 x 280 pt pages: 400 x 560 px at 144 dpi, 600 x 840 px at 216 dpi.
const std::vector<TinyPage> kPages{
    {200, 280, kRed, kBlack},
    {200, 280, kGreen, kBlue},
    {200, 280, kBlue, kWhite},
};

bool same(const std::uint8_t* pixel, Rgb colour, int tolerance = 8) {
  return std::abs(pixel[0] - colour.r) <= tolerance && std::abs(pixel[1] - colour.g) <= tolerance &&
         std::abs(pixel[2] - colour.b) <= tolerance;
}

const std::uint8_t* cell_pixel(const RasterCell& cell, double fx, double fy) {
  const auto x = static_cast<std::size_t>(fx * cell.width_px);
  const auto y = static_cast<std::size_t>(fy * cell.height_px);
  return cell.rgb->data() + (y * cell.width_px + x) * 3;
}

// The engine loads and unloads PDFium for every page. Unloading takes away the roots of
// PDFium's static objects, which LeakSanitizer then reports as leaks of an unknown
// module. One reference held until exit keeps the library mapped; it is never closed,
// since closing it before the leak check at exit would bring the reports back.
void keep_system_pdfium_mapped() {
  static void* const handle = dlopen("/usr/lib/libreoffice/program/libpdfiumlo.so", RTLD_NOW | RTLD_LOCAL);
  (void)handle;
}

class RealRenderer : public testing::Test {
 protected:
  void SetUp() override { keep_system_pdfium_mapped(); }

  std::vector<std::uint8_t> pdf_ = tiny_pdf(kPages);
  RasterExportRequest request_ = request_for(3, PagoraLayout::TwoUp, PagoraOrientation::Landscape);
};

TEST_F(RealRenderer, CellsHoldTheRenderedColours) {
  auto prepared = prepare_raster_sheets(pdf_, request_);
  ASSERT_TRUE(prepared) << prepared.error();
  ASSERT_EQ(prepared->sheets.size(), 2u);
  const RasterCell* cells[] = {&prepared->sheets[0].cells[0], &prepared->sheets[0].cells[1],
                               &prepared->sheets[1].cells[0]};
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(cells[i]->placed());
    EXPECT_EQ(cells[i]->width_px, 400u);
    EXPECT_EQ(cells[i]->height_px, 560u);
    EXPECT_TRUE(same(cell_pixel(*cells[i], 0.75, 0.75), kPages[i].fill)) << "page " << i;
    EXPECT_TRUE(same(cell_pixel(*cells[i], 0.25, 0.25), kPages[i].mark)) << "page " << i;
  }
}

TEST_F(RealRenderer, HighQualityRendersForTheHighPurpose) {
  request_.quality = ExportQuality::High;
  auto prepared = prepare_raster_sheets(pdf_, request_);
  ASSERT_TRUE(prepared) << prepared.error();
  EXPECT_EQ(prepared->sheets[0].cells[0].width_px, 600u);
  EXPECT_EQ(prepared->sheets[0].cells[0].height_px, 840u);
}

TEST_F(RealRenderer, IndexBeyondTheDocumentFailsInTheRenderer) {
  request_.page_indices = {0, 3};
  auto prepared = prepare_raster_sheets(pdf_, request_);
  ASSERT_FALSE(prepared);
  EXPECT_TRUE(prepared.error().starts_with("pagora-render-failed-page-4: ")) << prepared.error();
}

// Pages 1, 2 and 21 of a twelve-page document: the missing page outranks an output path
// that cannot be written, exactly as sheet preparation reports it.
TEST_F(RealRenderer, MissingPageOutranksAMissingOutputFolder) {
  TempDir dir;
  const auto twelve = tiny_pdf(std::vector<TinyPage>(12, kPages[0]));
  request_.page_indices = {0, 1, 20};
  auto prepared = prepare_raster_sheets(twelve, request_);
  ASSERT_FALSE(prepared);
  ASSERT_TRUE(prepared.error().starts_with("pagora-render-failed-page-21: ")) << prepared.error();

  auto single = export_raster_pdf(twelve, request_, dir / "absent" / "out.pdf");
  ASSERT_FALSE(single);
  EXPECT_EQ(single.error(), prepared.error());
  auto pair = export_raster_front_back(twelve, request_, dir / "absent" / "front.pdf", dir / "back.pdf");
  ASSERT_FALSE(pair);
  EXPECT_EQ(pair.error(), prepared.error());
  EXPECT_TRUE(dir.entries().empty());
}

struct Ppm {
  std::size_t width = 0;
  std::size_t height = 0;
  std::vector<std::uint8_t> rgb;
  const std::uint8_t* at(double x_pt, double y_pt_from_bottom) const {
    const auto x = static_cast<std::size_t>(x_pt);
    const auto y = height - 1 - static_cast<std::size_t>(y_pt_from_bottom);
    return rgb.data() + (y * width + x) * 3;
  }
};

Ppm read_ppm(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  Ppm ppm;
  in >> magic >> ppm.width >> ppm.height >> max;
  in.get();
  ppm.rgb.resize(ppm.width * ppm.height * 3);
  in.read(reinterpret_cast<char*>(ppm.rgb.data()), static_cast<std::streamsize>(ppm.rgb.size()));
  return ppm;
}

TEST_F(RealRenderer, ExportReadsBackWithTheSameColours) {
  TempDir dir;
  auto summary = export_raster_pdf(pdf_, request_, dir / "out.pdf");
  ASSERT_TRUE(summary) << summary.error();
  EXPECT_EQ(summary->output_page_count, 2u);
  EXPECT_EQ(qpdf_faults(dir / "out.pdf"), "");
  EXPECT_EQ(xref_faults(read_text(dir / "out.pdf")), "");

  // The file's images are exactly the prepared cells.
  auto prepared = prepare_raster_sheets(pdf_, request_);
  ASSERT_TRUE(prepared);
  const auto images = inflated_images(read_text(dir / "out.pdf"));
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0], *prepared->sheets[0].cells[0].rgb);
  EXPECT_EQ(images[1], *prepared->sheets[0].cells[1].rgb);
  EXPECT_EQ(images[2], *prepared->sheets[1].cells[0].rgb);

  const std::string command =
      "pdftoppm -r 72 '" + (dir / "out.pdf").string() + "' '" + (dir / "page").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Picture of 400 x 560 px in a 391 x 547 pt cell: 390.7 x 547 pt, 0.15 pt from the cell's left.
  const double dw = 400 * (547.0 / 560);
  const double lefts[] = {24.15, 427.15};
  const Ppm first = read_ppm(dir / "page-1.ppm");
  const Ppm second = read_ppm(dir / "page-2.ppm");
  ASSERT_EQ(first.width, 842u);
  ASSERT_EQ(first.height, 595u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Ppm& page = i < 2 ? first : second;
    const double left = lefts[i % 2];
    EXPECT_TRUE(same(page.at(left + 0.75 * dw, 24 + 0.25 * 547), kPages[i].fill, 24)) << "page " << i;
    EXPECT_TRUE(same(page.at(left + 0.25 * dw, 24 + 0.75 * 547), kPages[i].mark, 24)) << "page " << i;
  }
  // The empty second cell of the last side shows the white page.
  EXPECT_TRUE(same(second.at(427 + 195, 300), kWhite, 0));
}

}  // namespace
}  // namespace pagora::raster
