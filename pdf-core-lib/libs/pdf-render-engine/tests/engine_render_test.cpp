/*
 * Exercises the PDFium engine through engine_render_page and engine_count_pages, and the public
 * session entry, against generated PDFs and files of a shared corpus. Rendering tests bind the
 * real PDFium but give it a fallback that only counts its calls, so a zero count shows PDFium
 * alone produced or refused the result. DocumentTest loads each case's file in SetUp and skips the
 * case when the file is absent, so fixture and corpus cases share one body. The checks cover pixel
 * sizes per purpose, PNG headers and pixels, the inclusive byte budget, page-range refusal, which
 * failures fall back, page-count limits and use from several threads.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

#include <pdf_render/session.hpp>

#include "engine/engine.hpp"
#include "fixture_documents.hpp"
#include "printable.hpp"
#include "session/render_session_private.hpp"
#include "test_documents.hpp"
#include "test_pdf.hpp"

// Rendering and counting with the system's real PDFium.
namespace pdf_render {
namespace {

using namespace testing_support;
using pagora::testing_pdf::corpus;
using pagora::testing_pdf::fixture;
using pagora::testing_pdf::TestDocument;

// A default RenderSession is made only to build the request, so the purpose sets the target and
// viewport through session_render_request.
RenderRequest request_for(std::uint32_t page_index, RenderPurpose purpose) {
  RenderSession session;
  return session_render_request(session, page_index, purpose);
}

// Real binding; the fallback is recorded instead of run.
struct RecordingBackends {
  // Tests expect 0 wherever PDFium itself should have answered.
  int fallback_calls = 0;
  // Each call returns a fresh pair whose fallback captures this, so the RecordingBackends must
  // outlive the engine call that uses it.
  EngineBackends backends() {
    return {default_engine_backends().bind,
            [this](std::span<const std::uint8_t>, const RenderRequest& request, std::uint32_t, std::uint64_t) {
              // If reached, the fallback returns a blocked PixelEngineFailed result, so a test
              // that expected success also fails on the outcome, not only on the count.
              ++fallback_calls;
              return EngineOutcome(std::unexpected(
                  engine_blocked_result(request, RenderBlocker::PixelEngineFailed, "fake", "fallback reached")));
            }};
  }
};

// A budget of 0 means the purpose's own PNG byte budget; the dpi always comes from purpose_limits.
// An explicit budget lets PdfiumByteBudget probe the limit.
EngineOutcome render(const std::vector<std::uint8_t>& pdf, std::uint32_t index, RenderPurpose purpose,
                     RecordingBackends& recording, std::uint64_t budget = 0) {
  const auto limits = purpose_limits(purpose);
  return engine_render_page(pdf, request_for(index, purpose), limits.dpi, budget ? budget : limits.png_byte_budget,
                            recording.backends());
}

// A case of one document. The generated fixtures are always there; a file of the shared corpus
// adds a case where present and is skipped by name where absent.
struct DocumentCase {
  const char* label;
  TestDocument document;
  // Expected page count, read by the counting, damaged and concurrency tests; 0 where no test
  // reads it.
  std::uint32_t pages;
};

void PrintTo(const DocumentCase& c, std::ostream* out) { *out << c.document.name; }

template <typename Case>
class DocumentTest : public testing::TestWithParam<Case> {
 protected:
  // Runs before each body. An absent corpus file becomes a skip with its reason, while a present
  // file that cannot be read fails setup, so pdf_ is filled whenever a body runs.
  void SetUp() override {
    const TestDocument& document = this->GetParam().document;
    if (const auto reason = pagora::testing_pdf::skip_reason(document)) GTEST_SKIP() << *reason;
    auto bytes = pagora::testing_pdf::read_document(pagora::testing_pdf::document_path(document));
    ASSERT_TRUE(bytes.has_value()) << bytes.error();
    pdf_ = std::move(*bytes);
  }

  std::vector<std::uint8_t> pdf_;
};

struct SizeCase {
  const char* label;
  PageBox page;
  RenderPurpose purpose;
  std::uint32_t width_px, height_px;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
  // Indexed by the enum's integer value, so this list must follow RenderPurpose's order, and a new
  // purpose needs a name here.
  static const char* const kPurposes[] = {"Thumbnail", "ReadingPage", "ExportStandard", "ExportHigh"};
  using pagora::testing_text::shortest;
  *os << shortest(c.page.width_pt) << " x " << shortest(c.page.height_pt) << " pt for "
      << kPurposes[static_cast<int>(c.purpose)];
}

class PdfiumPageSize : public testing::TestWithParam<SizeCase> {};

// E.g. A4 thumbnail: at 72 dpi the page is 595.28 × 841.89 px. The longer side is bounded to 260,
// and the width shrinks to 595.28 × 260 / 841.89 ≈ 183.8, rounded to 184. The PNG header must
// agree with the reported size and be 8-bit RGBA (color type 6).
TEST_P(PdfiumPageSize, PngHasThePurposesSizeAndDpi) {
  const SizeCase& c = GetParam();
  RecordingBackends recording;
  const auto outcome = render(make_pdf({c.page}), 0, c.purpose, recording);
  ASSERT_TRUE(outcome.has_value()) << outcome.error().message;
  EXPECT_EQ(outcome->width_px, c.width_px);
  EXPECT_EQ(outcome->height_px, c.height_px);
  EXPECT_EQ(outcome->dpi, purpose_limits(c.purpose).dpi);
  EXPECT_EQ(outcome->byte_len, outcome->png.size());
  const PngHeader header = png_header(outcome->png);
  EXPECT_EQ(header.width, c.width_px);
  EXPECT_EQ(header.height, c.height_px);
  EXPECT_EQ(header.bit_depth, 8);
  EXPECT_EQ(header.color_type, 6);
  EXPECT_EQ(recording.fallback_calls, 0);
}

constexpr PageBox kA4{595.28, 841.89};
constexpr PageBox kA4Landscape{841.89, 595.28};

INSTANTIATE_TEST_SUITE_P(
    Pages, PdfiumPageSize,
    testing::Values(SizeCase{"a4 thumbnail", kA4, RenderPurpose::Thumbnail, 184, 260},
                    SizeCase{"a4 reading", kA4, RenderPurpose::ReadingPage, 1131, 1600},
                    SizeCase{"a4 export standard", kA4, RenderPurpose::ExportStandard, 848, 1200},
                    SizeCase{"a4 export high", kA4, RenderPurpose::ExportHigh, 1273, 1800},
                    SizeCase{"landscape thumbnail", kA4Landscape, RenderPurpose::Thumbnail, 260, 184},
                    SizeCase{"landscape reading", kA4Landscape, RenderPurpose::ReadingPage, 1600, 1131},
                    SizeCase{"landscape export standard", kA4Landscape, RenderPurpose::ExportStandard, 1200, 848},
                    SizeCase{"landscape export high", kA4Landscape, RenderPurpose::ExportHigh, 1800, 1273},
                    SizeCase{"small page thumbnail", {100, 50}, RenderPurpose::Thumbnail, 100, 50},
                    SizeCase{"small page export high", {100, 50}, RenderPurpose::ExportHigh, 300, 150}),
    LabelName());

// A page with no content must come out as every byte 255: white with full alpha, not transparent.
// At 72 dpi, 100 × 50 pt stays 100 × 50 px.
TEST(PdfiumRender, BlankPageComesOutOpaqueWhite) {
  RecordingBackends recording;
  const auto outcome = render(make_pdf({{100, 50}}), 0, RenderPurpose::Thumbnail, recording);
  ASSERT_TRUE(outcome.has_value());
  const auto pixels = decode_png_rgba(outcome->png);
  ASSERT_EQ(pixels.size(), 100u * 50u * 4u);
  for (const auto byte : pixels) ASSERT_EQ(byte, 255);
}

struct FormFieldCase {
  const char* label;
  TestDocument document;
  std::array<double, 4> rect;  // the field's rectangle on a page 792 pt high
};

void PrintTo(const FormFieldCase& c, std::ostream* out) { *out << c.document.name; }

class PdfiumFormField : public DocumentTest<FormFieldCase> {};

TEST_P(PdfiumFormField, ValueIsDrawn) {
  // The text field carries no appearance stream: only the form environment draws its value.
  const FormFieldCase& c = GetParam();
  RecordingBackends recording;
  const auto outcome = render(pdf_, 0, RenderPurpose::ReadingPage, recording);
  ASSERT_TRUE(outcome.has_value()) << outcome.error().message;
  const auto pixels = decode_png_rgba(outcome->png);
  ASSERT_EQ(pixels.size(), std::size_t{outcome->width_px} * outcome->height_px * 4);
  // Maps page points to image pixels through the height alone; both the page and the field
  // rectangles are taken as 792 pt high.
  const double scale = double(outcome->height_px) / 792.0;
  int dark = 0;
  // PDF y grows upward and image rows grow downward, so the rectangle's top (rect[3]) gives the
  // first row. If the page renders 1584 px high (792 pt at 144 dpi), scale is 2, and the corpus
  // field covers rows 118 to 162 and columns 43 to 343.
  for (auto y = std::uint32_t((792 - c.rect[3]) * scale); y < std::uint32_t((792 - c.rect[1]) * scale); ++y) {
    for (auto x = std::uint32_t(c.rect[0] * scale); x < std::uint32_t(c.rect[2] * scale); ++x) {
      // Only the red byte of each RGBA pixel is read; a value below 128 counts as dark.
      if (pixels[(std::size_t{y} * outcome->width_px + x) * 4] < 128) ++dark;
    }
  }
  // More than 100 dark pixels inside the field shows its value was drawn; an all-white field gives
  // none.
  EXPECT_GT(dark, 100);
}

// The fixture's rectangle comes from kFormFieldRect; the corpus file's rectangle is written out
// here.
INSTANTIATE_TEST_SUITE_P(Fixture, PdfiumFormField,
                         testing::Values(FormFieldCase{"form field", fixture("form-field.pdf"),
                                                       pagora::testing_pdf::kFormFieldRect}),
                         LabelName());
INSTANTIATE_TEST_SUITE_P(Corpus, PdfiumFormField,
                         testing::Values(FormFieldCase{"annotation tx", corpus("annotation-tx.pdf"),
                                                       {21.7, 710.72, 171.7, 732.72}}),
                         LabelName());

TEST(PdfiumRender, PageIndexOutOfRangeIsNotFolded) {
  // 65536 wraps to page 0 in 16 bits; the index must be refused, not drawn as the first page.
  const auto pdf = make_pdf({kA4});
  // 1 is just past the single page, and 65536 would alias page 0 if cut to 16 bits. 4294967295
  // checks that the one-based number in the message is computed in 64 bits, giving 4294967296
  // rather than wrapping to 0.
  for (const std::uint32_t index : {1u, 65536u, 4294967295u}) {
    RecordingBackends recording;
    const auto outcome = render(pdf, index, RenderPurpose::Thumbnail, recording);
    ASSERT_FALSE(outcome.has_value()) << index;
    EXPECT_EQ(outcome.error().blocker, RenderBlocker::PageUnavailable);
    // The error names PDFium as its engine, and the fallback count stays 0, so the refusal is
    // PDFium's own.
    EXPECT_EQ(outcome.error().engine, "pdfium");
    EXPECT_TRUE(outcome.error().message.starts_with("PDFium could not load page " +
                                                    std::to_string(std::uint64_t{index} + 1) + ": "))
        << outcome.error().message;
    EXPECT_NE(outcome.error().message.find("out of bounds"), std::string::npos);
    EXPECT_EQ(recording.fallback_calls, 0);
  }
}

class PdfiumByteBudget : public DocumentTest<DocumentCase> {};

// Renders once under the purpose's budget to learn the PNG length L. It then shows that exactly L
// bytes pass and L − 1 fails, with both numbers in the message. The test relies on repeated
// renders of the page giving the same length.
TEST_P(PdfiumByteBudget, IsInclusive) {
  RecordingBackends recording;
  const auto unbounded = render(pdf_, 0, RenderPurpose::Thumbnail, recording);
  ASSERT_TRUE(unbounded.has_value()) << unbounded.error().message;
  const std::uint64_t length = unbounded->png.size();

  EXPECT_TRUE(render(pdf_, 0, RenderPurpose::Thumbnail, recording, length).has_value());
  const auto over = render(pdf_, 0, RenderPurpose::Thumbnail, recording, length - 1);
  ASSERT_FALSE(over.has_value());
  EXPECT_EQ(over.error().blocker, RenderBlocker::MemoryBudgetExceeded);
  EXPECT_EQ(over.error().message, "Rendered output is " + std::to_string(length) + " bytes, above the " +
                                      std::to_string(length - 1) + " byte budget.");
  EXPECT_EQ(recording.fallback_calls, 0);
}

INSTANTIATE_TEST_SUITE_P(Fixture, PdfiumByteBudget,
                         testing::Values(DocumentCase{"text 12", fixture("text-12.pdf"), 12}), LabelName());
INSTANTIATE_TEST_SUITE_P(Corpus, PdfiumByteBudget,
                         testing::Values(DocumentCase{"tracemonkey", corpus("tracemonkey.pdf"), 14}), LabelName());

class PdfiumDamaged : public DocumentTest<DocumentCase> {};

TEST_P(PdfiumDamaged, PagesRenderOrAreRefused) {
  int rendered = 0;
  // Every page either renders with a header that matches its reported width, or is refused as
  // PageUnavailable; any other blocker fails.
  for (std::uint32_t index = 0; index < GetParam().pages; ++index) {
    RecordingBackends recording;
    const auto outcome = render(pdf_, index, RenderPurpose::Thumbnail, recording);
    if (outcome) {
      ++rendered;
      EXPECT_EQ(png_header(outcome->png).width, outcome->width_px);
    } else {
      EXPECT_EQ(outcome.error().blocker, RenderBlocker::PageUnavailable) << outcome.error().message;
    }
  }
  // Damage may cost pages, but at least one must still render.
  EXPECT_GT(rendered, 0);
}

INSTANTIATE_TEST_SUITE_P(Fixture, PdfiumDamaged,
                         testing::Values(DocumentCase{"damaged 16", fixture("damaged-16.pdf"), 16}), LabelName());
INSTANTIATE_TEST_SUITE_P(Corpus, PdfiumDamaged,
                         testing::Values(DocumentCase{"damaged 16pages", corpus("damaged-16pages.pdf"), 16}),
                         LabelName());

TEST(PdfiumRender, RotatedPagesComeOutTurned) {
  const auto path = pagora::testing_pdf::document_path(fixture("mixed-sizes-28.pdf"));
  const auto pdf = pagora::testing_pdf::read_document(path);
  ASSERT_TRUE(pdf.has_value()) << pdf.error();
  // Portrait pages, as the fixture lays them out: A4, A5 at 90, 288 x 432 at 180, A4 at 270.
  for (const auto& [index, turned] : {std::pair{0u, false}, {2u, true}, {5u, false}, {7u, true}}) {
    RecordingBackends recording;
    const auto outcome = render(*pdf, index, RenderPurpose::Thumbnail, recording);
    ASSERT_TRUE(outcome.has_value()) << index << ": " << outcome.error().message;
    EXPECT_EQ(outcome->width_px > outcome->height_px, turned) << index;
    EXPECT_EQ(png_header(outcome->png).width, outcome->width_px) << index;
  }
}

struct FallbackCase {
  const char* label;
  std::vector<std::uint8_t> pdf;
  bool pdfium_bindable;
  bool expect_fallback;
  RenderBlocker blocker;  // when no fallback
  const char* message;
};

TEST(PdfiumRender, WhichFailuresFallBack) {
  // Empty bytes are refused before any engine is tried, and no engine is named. Bytes PDFium
  // cannot parse, and a PDFium that cannot be bound, both hand over to the fallback.
  const FallbackCase cases[] = {
      {"empty bytes", {}, true, false, RenderBlocker::DocumentNotOpen, "PDF bytes are empty."},
      {"not a PDF", {'h', 'e', 'l', 'l', 'o'}, true, true, {}, ""},
      {"PDFium missing", make_pdf({kA4}), false, true, {}, ""},
  };
  for (const FallbackCase& c : cases) {
    int fallback_calls = 0;
    // An unbindable case gets a binder that always reports an error. The fallback returns a 1 × 1
    // result whose bytes 1, 2, 3 are easy to recognise.
    EngineBackends backends{
        c.pdfium_bindable
            ? default_engine_backends().bind
            : PdfiumBinder([] { return std::expected<BoundPdfium, std::string>(std::unexpected(std::string("none"))); }),
        [&](std::span<const std::uint8_t>, const RenderRequest& request, std::uint32_t dpi, std::uint64_t) {
          ++fallback_calls;
          return EngineOutcome(engine_rendered_result(request, {1, 2, 3}, 1, 1, dpi));
        }};
    // Page 0 as a thumbnail at 72 dpi with a 1 MiB budget.
    const auto outcome = engine_render_page(c.pdf, request_for(0, RenderPurpose::Thumbnail), 72, 1 << 20, backends);
    EXPECT_EQ(fallback_calls, c.expect_fallback ? 1 : 0) << c.label;
    if (c.expect_fallback) {
      // The fallback's outcome stands alone: nothing of the PDFium attempt is left.
      ASSERT_TRUE(outcome.has_value()) << c.label;
      EXPECT_EQ(outcome->png, (std::vector<std::uint8_t>{1, 2, 3})) << c.label;
    } else {
      ASSERT_FALSE(outcome.has_value()) << c.label;
      EXPECT_EQ(outcome.error().blocker, c.blocker) << c.label;
      EXPECT_EQ(outcome.error().message, c.message) << c.label;
      EXPECT_FALSE(outcome.error().engine.has_value()) << c.label;
    }
  }
}

struct CountCase {
  const char* label;
  std::vector<std::uint8_t> pdf;
  std::optional<std::uint16_t> count;
  RenderBlocker blocker;
  const char* message;
};

TEST(EngineCountPages, CountsOrNamesTheFailure) {
  // Zero pages is a valid count, not an error. Every failure is reported against a validation
  // request (ValidationSnapshot target, 1 px edge), which the loop checks on each failing case.
  const CountCase cases[] = {
      {"zero pages", make_pdf({}), 0, {}, ""},
      {"three sizes", make_pdf({kA4, kA4Landscape, {100, 50}}), 3, {}, ""},
      {"empty", {}, std::nullopt, RenderBlocker::DocumentNotOpen, "PDF bytes are empty."},
      {"not a PDF", {'%', 'P', 'S'}, std::nullopt, RenderBlocker::PixelEngineFailed,
       "PDFium could not open the PDF bytes: FormatError"},
  };
  for (const CountCase& c : cases) {
    const auto count = engine_count_pages(c.pdf);
    if (c.count) {
      ASSERT_TRUE(count.has_value()) << c.label << ": " << count.error().message;
      EXPECT_EQ(*count, *c.count) << c.label;
      continue;
    }
    ASSERT_FALSE(count.has_value()) << c.label;
    EXPECT_EQ(count.error().blocker, c.blocker) << c.label;
    EXPECT_EQ(count.error().message, c.message) << c.label;
    EXPECT_EQ(count.error().request.platform, RenderPlatform::Validation);
    EXPECT_EQ(count.error().request.target_kind, RenderTargetKind::ValidationSnapshot);
    EXPECT_EQ(count.error().request.viewport.max_edge_px, 1u);
  }
}

class EngineCountDocumentPages : public DocumentTest<DocumentCase> {};

TEST_P(EngineCountDocumentPages, CountsThePages) {
  // The count must match the case's pages, including 16 for both damaged files.
  const auto count = engine_count_pages(pdf_);
  ASSERT_TRUE(count.has_value()) << count.error().message;
  EXPECT_EQ(*count, GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(Fixture, EngineCountDocumentPages,
                         testing::Values(DocumentCase{"text 12", fixture("text-12.pdf"), 12},
                                         DocumentCase{"mixed sizes 28", fixture("mixed-sizes-28.pdf"), 28},
                                         DocumentCase{"long 352", fixture("long-352.pdf"), 352},
                                         DocumentCase{"damaged 16", fixture("damaged-16.pdf"), 16}),
                         LabelName());
INSTANTIATE_TEST_SUITE_P(Corpus, EngineCountDocumentPages,
                         testing::Values(DocumentCase{"tracemonkey", corpus("tracemonkey.pdf"), 14},
                                         DocumentCase{"damaged 16pages", corpus("damaged-16pages.pdf"), 16}),
                         LabelName());

// A document that needs a password: PDFium refuses it by name, and the fallback gets the turn.
class PdfiumEncrypted : public DocumentTest<DocumentCase> {};

// Counting fails with PDFium's password error name. Rendering then reaches the fallback exactly
// once and returns its bytes unchanged.
TEST_P(PdfiumEncrypted, IsRefusedAndFallsBack) {
  const auto count = engine_count_pages(pdf_);
  ASSERT_FALSE(count.has_value());
  EXPECT_EQ(count.error().blocker, RenderBlocker::PixelEngineFailed);
  EXPECT_EQ(count.error().message, "PDFium could not open the PDF bytes: PasswordError");

  int fallback_calls = 0;
  const EngineBackends backends{
      default_engine_backends().bind,
      [&](std::span<const std::uint8_t>, const RenderRequest& request, std::uint32_t dpi, std::uint64_t) {
        ++fallback_calls;
        return EngineOutcome(engine_rendered_result(request, {1, 2, 3}, 1, 1, dpi));
      }};
  const auto outcome = engine_render_page(pdf_, request_for(0, RenderPurpose::Thumbnail), 72, 1 << 20, backends);
  EXPECT_EQ(fallback_calls, 1);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->png, (std::vector<std::uint8_t>{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Fixture, PdfiumEncrypted,
                         testing::Values(DocumentCase{"encrypted", fixture("encrypted.pdf"), 0}), LabelName());
INSTANTIATE_TEST_SUITE_P(Corpus, PdfiumEncrypted,
                         testing::Values(DocumentCase{"encrypted", corpus("encrypted.pdf"), 0}), LabelName());

TEST(EngineCountPages, RefusesMoreThanSixteenBitsOfPages) {
  // The count is 16 bits wide: 65535 pages is the largest accepted. 65536 is refused with a
  // message naming both numbers, instead of wrapping to 0.
  const auto at_limit = engine_count_pages(make_pdf_with_page_count(65535, {10, 10}));
  ASSERT_TRUE(at_limit.has_value()) << at_limit.error().message;
  EXPECT_EQ(*at_limit, 65535);

  const auto over = engine_count_pages(make_pdf_with_page_count(65536, {10, 10}));
  ASSERT_FALSE(over.has_value());
  EXPECT_EQ(over.error().blocker, RenderBlocker::PixelEngineFailed);
  EXPECT_EQ(over.error().message, "The PDF has 65536 pages; at most 65535 pages are supported.");
}

TEST(EngineCountPages, UnavailablePdfiumIsReported) {
  // The binder goes straight to engine_count_pages. Its error text follows "PDFium is unavailable:
  // ", and the blocker is Unavailable rather than Failed.
  const auto count = engine_count_pages(make_pdf({kA4}), [] {
    return std::expected<BoundPdfium, std::string>(std::unexpected(std::string("Download failed: offline")));
  });
  ASSERT_FALSE(count.has_value());
  EXPECT_EQ(count.error().blocker, RenderBlocker::PixelEngineUnavailable);
  EXPECT_EQ(count.error().message, "PDFium is unavailable: Download failed: offline");
  EXPECT_EQ(count.error().engine, "pdfium");
}

class RenderSessionDocument : public DocumentTest<DocumentCase> {};

// Goes through the public session API. Session page indexes are zero-based while the range message
// is one-based, so asking for index c.pages, one past the end, reports page c.pages + 1.
TEST_P(RenderSessionDocument, RealDocumentThroughThePublicEntry) {
  const DocumentCase& c = GetParam();
  auto session = open_render_session(pdf_, c.label, RenderPlatform::Desktop);
  ASSERT_TRUE(session.has_value()) << session.error().message;
  ASSERT_EQ(session->page_count, c.pages);
  const auto page = render_session_page(*session, 1, RenderPurpose::Thumbnail);
  ASSERT_FALSE(page.blocked) << page.message.value_or("");
  // The thumbnail's longer side must land exactly on the 260 px edge.
  EXPECT_EQ(std::max(*page.width_px, *page.height_px), 260u);
  EXPECT_EQ(png_header(*page.png).width, *page.width_px);
  const auto past = render_session_page(*session, c.pages, RenderPurpose::Thumbnail);
  EXPECT_EQ(past.message, "Page " + std::to_string(c.pages + 1) + " is outside the document range.");
}

INSTANTIATE_TEST_SUITE_P(Fixture, RenderSessionDocument,
                         testing::Values(DocumentCase{"mixed sizes 28", fixture("mixed-sizes-28.pdf"), 28}),
                         LabelName());
INSTANTIATE_TEST_SUITE_P(Corpus, RenderSessionDocument,
                         testing::Values(DocumentCase{"sizes", corpus("sizes.pdf"), 3}), LabelName());

// Needs a document of at least twelve pages.
class PdfiumConcurrency : public DocumentTest<DocumentCase> {};

// Thread 0 counts pages three times, while threads 1 to 3 render pages t × 3 + i, pages 3 through
// 11; hence the twelve-page minimum. Each iteration has its own RecordingBackends. Failures go
// into an atomic so no increment is lost, and every thread is joined before the check.
TEST_P(PdfiumConcurrency, ThreadsRenderAndCountSafely) {
  const std::uint32_t pages = GetParam().pages;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (std::uint32_t t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (std::uint32_t i = 0; i < 3; ++i) {
        RecordingBackends recording;
        if (t == 0) {
          if (engine_count_pages(pdf_).value_or(0) != pages) ++failures;
        } else if (!render(pdf_, t * 3 + i, RenderPurpose::Thumbnail, recording)) {
          ++failures;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fixture, PdfiumConcurrency,
                         testing::Values(DocumentCase{"text 12", fixture("text-12.pdf"), 12}), LabelName());
INSTANTIATE_TEST_SUITE_P(Corpus, PdfiumConcurrency,
                         testing::Values(DocumentCase{"tracemonkey", corpus("tracemonkey.pdf"), 14}), LabelName());

}  // namespace
}  // namespace pdf_render
