// The image-only PDF writer: exact bytes, object numbering, the cross-reference table,
// image data, and what stays on disk when writing fails.
#include <gtest/gtest.h>

#include <csignal>
#include <random>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "pagora/support/unique_fd.hpp"
#include "raster_export/pdf_writer.hpp"
#include "test_support.hpp"

namespace pagora::raster {
namespace {

using namespace testing_support;

// Builds a cell of one colour whose pixel size is the same width and height given to solid_rgb,
// tagged with the source page it stands for.
RasterCell picture(std::uint32_t width, std::uint32_t height, std::uint32_t page, Rgb colour) {
  return {.rgb = solid_rgb(width, height, colour), .width_px = width, .height_px = height, .source_page_index = page};
}

// One landscape side of 842 x 595 pt with two cells in a row and no binding margin, the MediaBox
// every exact byte string here expects.
RasterSheet landscape_two_up(std::vector<RasterCell> cells) {
  return {.cells = std::move(cells), .cols = 2, .rows = 1, .page_width_pt = 842, .page_height_pt = 595,
          .binding_margin_pt = 0, .binding_edge = PagoraBindingEdge::None};
}

// Numbering turned on, with every other page-number setting left at its default.
std::optional<PagoraPageNumberOptions> numbering_on() {
  PagoraPageNumberOptions options;
  options.enabled = true;
  return options;
}

// Expected bytes of a file holding one padding side, with or without numbering.
struct PaddingCase {
  const char* name;
  bool numbering;
  std::string expected;
};

void PrintTo(const PaddingCase& c, std::ostream* os) { *os << c.name; }

// Cross-reference offsets are the byte positions of each "N 0 obj". The two header lines take 9 +
// 6 = 15 bytes, so object 1 starts at 15, and its 49 bytes put object 2 at 64; startxref gives the
// position of "xref". Numbering inserts the font as object 3, moving the content stream and page
// to 4 and 5. The page still lists the font although its content stream is empty.
const PaddingCase kPaddingCases[] = {
    {"NumbersOff", false,
     std::string("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"
                 "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                 "2 0 obj\n<< /Type /Pages /Kids [4 0 R] /Count 1 >>\nendobj\n"
                 "3 0 obj\n<< /Length 0 >>\nstream\nendstream\nendobj\n"
                 "4 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 842.00 595.00] /Resources << /XObject <<  >> "
                 ">> /Contents 3 0 R >>\nendobj\n"
                 "xref\n0 5\n0000000000 65535 f \n0000000015 00000 n \n0000000064 00000 n \n0000000121 00000 n \n"
                 "0000000169 00000 n \n"
                 "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n295\n%%EOF\n")},
    {"NumbersOnKeepTheFont", true,
     std::string("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"
                 "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                 "2 0 obj\n<< /Type /Pages /Kids [5 0 R] /Count 1 >>\nendobj\n"
                 "3 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n"
                 "4 0 obj\n<< /Length 0 >>\nstream\nendstream\nendobj\n"
                 "5 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 842.00 595.00] /Resources << /XObject <<  >> "
                 "/Font << /F1 3 0 R >> >> /Contents 4 0 R >>\nendobj\n"
                 "xref\n0 6\n0000000000 65535 f \n0000000015 00000 n \n0000000064 00000 n \n0000000121 00000 n \n"
                 "0000000191 00000 n \n0000000239 00000 n \n"
                 "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n387\n%%EOF\n")},
};

class PaddingSideFile : public testing::TestWithParam<PaddingCase> {};

// Compares the whole file, checks that the returned count equals the bytes on disk and has qpdf
// find no faults, so any change in layout, spacing or offsets fails here.
TEST_P(PaddingSideFile, IsExactlyTheFixedBytes) {
  TempDir dir;
  // Two default cells hold no picture, so the side becomes a page with an empty XObject dictionary
  // and a zero-length content stream.
  const RasterSheet padding = landscape_two_up(std::vector<RasterCell>(2));
  auto written = write_raster_pdf({&padding, 1}, dir / "pad.pdf",
                                  GetParam().numbering ? numbering_on() : std::nullopt);
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(read_text(dir / "pad.pdf"), GetParam().expected);
  EXPECT_EQ(*written, GetParam().expected.size());
  EXPECT_EQ(qpdf_faults(dir / "pad.pdf"), "");
}

INSTANTIATE_TEST_SUITE_P(Writer, PaddingSideFile, testing::ValuesIn(kPaddingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two-up of source pages 0, 1 and 2: a full side and a side of one cell.
std::vector<RasterSheet> three_page_two_up() {
  std::vector<RasterSheet> sheets;
  std::vector<RasterCell> first;
  first.push_back(picture(6, 8, 0, {255, 0, 0}));
  first.push_back(picture(5, 7, 1, {0, 255, 0}));
  sheets.push_back(landscape_two_up(std::move(first)));
  std::vector<RasterCell> second;
  second.push_back(picture(4, 3, 2, {0, 0, 255}));
  sheets.push_back(landscape_two_up(std::move(second)));
  return sheets;
}

// Objects are numbered side by side: catalog 1 and page tree 2, then for each side its images, its
// content stream and its page. The first side takes 3 and 4 for images, 5 and 6; the second takes
// 7, 8 and 9. /Size 10 counts object 0 as well.
TEST(RasterPdfWriter, NumbersObjectsSideBySide) {
  TempDir dir;
  const auto sheets = three_page_two_up();
  auto written = write_raster_pdf(sheets, dir / "out.pdf", std::nullopt);
  ASSERT_TRUE(written) << written.error();
  const std::string file = read_text(dir / "out.pdf");

  EXPECT_NE(file.find("2 0 obj\n<< /Type /Pages /Kids [6 0 R 9 0 R] /Count 2 >>\nendobj\n"), std::string::npos);
  EXPECT_NE(file.find("3 0 obj\n<< /Type /XObject /Subtype /Image /Width 6 /Height 8 /ColorSpace /DeviceRGB "
                      "/BitsPerComponent 8 /Filter /FlateDecode /Length "),
            std::string::npos);
  EXPECT_NE(file.find("4 0 obj\n<< /Type /XObject /Subtype /Image /Width 5 /Height 7 "), std::string::npos);
  EXPECT_NE(file.find("6 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 842.00 595.00] /Resources << "
                      "/XObject << /Im1 3 0 R /Im2 4 0 R >> >> /Contents 5 0 R >>\nendobj\n"),
            std::string::npos);
  EXPECT_NE(file.find("7 0 obj\n<< /Type /XObject /Subtype /Image /Width 4 /Height 3 "), std::string::npos);
  EXPECT_NE(file.find("9 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 842.00 595.00] /Resources << "
                      "/XObject << /Im1 7 0 R >> >> /Contents 8 0 R >>\nendobj\n"),
            std::string::npos);
  EXPECT_NE(file.find("\nxref\n0 10\n0000000000 65535 f \n"), std::string::npos);
  EXPECT_NE(file.find("trailer\n<< /Size 10 /Root 1 0 R >>\nstartxref\n"), std::string::npos);
  EXPECT_EQ(xref_faults(file), "");
  // The returned value is the number of bytes written, equal to the file's length.
  EXPECT_EQ(*written, file.size());
  EXPECT_EQ(qpdf_faults(dir / "out.pdf"), "");
}

// With numbering the font takes object 3 ahead of every side, so each later number moves up by
// one: the pages become 7 and 10 and the table grows to 11 entries.
TEST(RasterPdfWriter, FontComesThirdWhenNumbered) {
  TempDir dir;
  const auto sheets = three_page_two_up();
  ASSERT_TRUE(write_raster_pdf(sheets, dir / "out.pdf", numbering_on()));
  const std::string file = read_text(dir / "out.pdf");
  EXPECT_NE(file.find("3 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n"),
            std::string::npos);
  EXPECT_NE(file.find("/Kids [7 0 R 10 0 R]"), std::string::npos);
  EXPECT_NE(file.find("/XObject << /Im1 4 0 R /Im2 5 0 R >> /Font << /F1 3 0 R >> >> /Contents 6 0 R >>"),
            std::string::npos);
  EXPECT_NE(file.find("\nxref\n0 11\n"), std::string::npos);
  EXPECT_EQ(xref_faults(file), "");
  EXPECT_EQ(qpdf_faults(dir / "out.pdf"), "");
}

// A 2 x 2 portrait side with three slots, the first without a picture, and two 37 x 23 pictures of
// noise from a fixed seed so every run is the same. Inflating the image streams must give back
// exactly the cells' RGB bytes, in slot order.
TEST(RasterPdfWriter, ImagesInflateToTheirCells) {
  TempDir dir;
  std::mt19937 noise(7);
  std::vector<RasterCell> cells(3);  // the first slot stays blank
  for (std::size_t i = 1; i < cells.size(); ++i) {
    cells[i] = picture(37, 23, static_cast<std::uint32_t>(i), {});
    for (auto& byte : *cells[i].rgb) byte = static_cast<std::uint8_t>(noise());
  }
  RasterSheet sheet{.cells = cells, .cols = 2, .rows = 2, .page_width_pt = 595, .page_height_pt = 842,
                    .binding_margin_pt = 0, .binding_edge = PagoraBindingEdge::None};
  ASSERT_TRUE(write_raster_pdf({&sheet, 1}, dir / "out.pdf", std::nullopt));
  const std::string file = read_text(dir / "out.pdf");
  const auto images = inflated_images(file);
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0], *cells[1].rgb);
  EXPECT_EQ(images[1], *cells[2].rgb);
  // Names count the blank slot, object numbers do not.
  EXPECT_NE(file.find("/XObject << /Im2 3 0 R /Im3 4 0 R >>"), std::string::npos);
  EXPECT_EQ(qpdf_faults(dir / "out.pdf"), "");
}

// The file already at the path is replaced, its size on disk matches the returned count, and only
// out.pdf remains, so no temporary file is left beside it.
TEST(RasterPdfWriter, ReplacesAnExistingFileAndLeavesNothingElse) {
  TempDir dir;
  write_text(dir / "out.pdf", "old");
  const auto sheets = three_page_two_up();
  auto written = write_raster_pdf(sheets, dir / "out.pdf", std::nullopt);
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(std::filesystem::file_size(dir / "out.pdf"), *written);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.pdf"});
}

// The error is the prefix pagora-write-failed, the system's message and the errno in brackets (2
// here); nothing is created in the test folder.
TEST(RasterPdfWriter, MissingFolderFailsWithTheSystemText) {
  TempDir dir;
  const auto sheets = three_page_two_up();
  auto written = write_raster_pdf(sheets, dir / "absent" / "out.pdf", std::nullopt);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), "pagora-write-failed: No such file or directory (os error 2)");
  EXPECT_TRUE(dir.entries().empty());
}

// A folder at the target path makes the write fail; only the error's prefix is checked, and the
// folder stays with nothing new beside it.
TEST(RasterPdfWriter, TargetThatIsAFolderStaysAndNoTemporaryRemains) {
  TempDir dir;
  std::filesystem::create_directory(dir / "out.pdf");
  const auto sheets = three_page_two_up();
  auto written = write_raster_pdf(sheets, dir / "out.pdf", std::nullopt);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().rfind("pagora-write-failed: ", 0), 0u) << written.error();
  EXPECT_TRUE(std::filesystem::is_directory(dir / "out.pdf"));
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.pdf"});
}

// Kinds of file that a regular file must not take the place of; none is opened, so a
// FIFO without a reader does not block the export either.
enum class Kind { Fifo, FifoWithReader, LinkToFifo, CharDevice };

struct NonRegularCase {
  const char* name;
  Kind kind;
};

void PrintTo(const NonRegularCase& c, std::ostream* os) { *os << c.name; }

const NonRegularCase kNonRegularCases[] = {
    {"Fifo", Kind::Fifo},
    {"FifoWithReader", Kind::FifoWithReader},
    {"LinkToFifo", Kind::LinkToFifo},
    {"CharDevice", Kind::CharDevice},
};

class NonRegularTarget : public testing::TestWithParam<NonRegularCase> {};

TEST_P(NonRegularTarget, IsRefusedAndStays) {
  const Kind kind = GetParam().kind;
  // Making a device node with mknod needs root, so that case is skipped for other users.
  if (kind == Kind::CharDevice && ::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  TempDir dir;
  const auto node = dir / "node";
  if (kind == Kind::CharDevice) {
    // The null device's numbers, in the test's own folder.
    ASSERT_EQ(::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  } else {
    ASSERT_EQ(::mkfifo(node.c_str(), 0666), 0);
  }
  support::UniqueFd reader;
  // O_NONBLOCK lets the read end open at once although no writer exists; with this reader present,
  // opening the FIFO for writing would no longer block.
  if (kind == Kind::FifoWithReader) reader.reset(::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  const auto path = kind == Kind::LinkToFifo ? dir / "out.pdf" : node;
  // The link holds the relative name node, so it resolves inside the test folder.
  if (kind == Kind::LinkToFifo) std::filesystem::create_symlink("node", path);

  const auto sheets = three_page_two_up();
  auto written = write_raster_pdf(sheets, path, std::nullopt);
  ASSERT_FALSE(written);
  // Every kind is refused with errno 95, whether the node is reached directly or through the link.
  EXPECT_EQ(written.error(), "pagora-write-failed: Operation not supported (os error 95)");
  struct stat info {};
  // lstat looks at the node itself, so its file type shows that it was not replaced by a regular
  // file.
  ASSERT_EQ(::lstat(node.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & S_IFMT, kind == Kind::CharDevice ? S_IFCHR : S_IFIFO);
  EXPECT_EQ(std::filesystem::is_symlink(dir / "out.pdf"), kind == Kind::LinkToFifo);
  // Only the node remains, plus the link in that case; nothing else is left behind.
  EXPECT_EQ(dir.entries().size(), kind == Kind::LinkToFifo ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Writer, NonRegularTarget, testing::ValuesIn(kNonRegularCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A new file's expected mode is 0666 masked by the umask, so 022 gives 0644. A replaced file keeps
// its own permission bits whatever the umask, except the setuid and setgid bits, so 06750 becomes
// 0750.
struct ModeCase {
  const char* name;
  mode_t umask;
  std::optional<mode_t> replaced;
  mode_t expected;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

const ModeCase kModeCases[] = {
    {"NewFileUnderUmask022", 022, std::nullopt, 0644},
    {"NewFileUnderUmask077", 077, std::nullopt, 0600},
    {"Replaced0600UnderUmask022", 022, 0600, 0600},
    {"Replaced0640UnderUmask077", 077, 0640, 0640},
    {"Replaced0666UnderUmask022", 022, 0666, 0666},
    {"SetIdBitsAreNotCarriedOver", 022, 06750, 0750},
};

class WrittenFileMode : public testing::TestWithParam<ModeCase> {};

TEST_P(WrittenFileMode, FollowsTheReplacedFileOrTheUmask) {
  const ModeCase& c = GetParam();
  TempDir dir;
  const auto path = dir / "out.pdf";
  if (c.replaced) {
    write_text(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), *c.replaced), 0);
  }
  const auto sheets = three_page_two_up();
  {
    // The umask under test is held only around the write.
    UmaskScope mask(c.umask);
    auto written = write_raster_pdf(sheets, path, std::nullopt);
    ASSERT_TRUE(written) << written.error();
  }
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // Masking with 07777 keeps the permission and set-id bits and drops the file type; on failure
  // the mode prints in octal.
  EXPECT_EQ(info.st_mode & 07777, c.expected) << std::oct << (info.st_mode & 07777);
  // The content must have changed, so a matching mode cannot come from the old file left in place.
  EXPECT_NE(read_text(path), "old");
}

INSTANTIATE_TEST_SUITE_P(Writer, WrittenFileMode, testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file-size limit makes the write fail part way, also for root.
class FileSizeLimit {
 public:
  // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of the signal ending the
  // test process. Only the soft limit is lowered, and the saved limits are kept for the
  // destructor.
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Puts back the file-size limits saved by the constructor.
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
};

// 64 x 64 pixels of noise give 12288 RGB bytes that deflate cannot shrink below the 4096-byte
// limit, so writing the new file fails part way. The earlier export must stay intact, and no
// partial or temporary file may remain.
TEST(RasterPdfWriter, FailedWriteKeepsTheEarlierFile) {
  TempDir dir;
  const std::string earlier = "an earlier export";
  write_text(dir / "out.pdf", earlier);
  std::mt19937 noise(3);
  RasterSheet sheet = landscape_two_up({});
  sheet.cells.push_back(picture(64, 64, 0, {}));
  for (auto& byte : *sheet.cells[0].rgb) byte = static_cast<std::uint8_t>(noise());

  std::expected<std::uint64_t, std::string> written;
  {
    // The limit is lifted at the end of this block, before the checks read files back.
    FileSizeLimit limit(4096);
    written = write_raster_pdf({&sheet, 1}, dir / "out.pdf", std::nullopt);
  }
  ASSERT_FALSE(written);
  // errno 27 is EFBIG, which a write past RLIMIT_FSIZE gets once SIGXFSZ is ignored.
  EXPECT_EQ(written.error(), "pagora-write-failed: File too large (os error 27)");
  EXPECT_EQ(read_text(dir / "out.pdf"), earlier);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.pdf"});
}

}  // namespace
}  // namespace pagora::raster
