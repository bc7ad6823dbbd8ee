#include "external/external_renderers.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <regex>
#include <sstream>

#include "external/external_renderers_run.hpp"
#include "external/renderer_candidate.hpp"
#include "external/renderer_run.hpp"
#include "external_test_folder.hpp"
#include "test_pdf.hpp"

namespace pdf_render {
namespace {

using testing::TempFolder;
using testing_support::make_pdf;

// Sets or clears one environment variable for a scope.
class ScopedEnv {
 public:
  // Saves the current value, if the variable is set, before changing it; nullopt unsets the
  // variable.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  }
  // Restores the saved value, or unsets the variable if there was none. Copying is deleted so the
  // restore runs once. Only the name pointer is kept, so the name must outlive the scope, as the
  // literals used here do.
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Writes a PNG signature, an IHDR chunk header of length 13 and the big-endian width and height,
// then pads or cuts to length with zero bytes. The default 33 is 8 signature + 4 length + 4 type +
// 13 IHDR data + 4 CRC. The height ends at byte 24, which the 23- and 24-byte cases rely on.
std::string png_bytes(std::uint32_t width, std::uint32_t height, std::size_t length = 33) {
  std::string png = "\x89PNG\r\n\x1a\n";
  // Built with an explicit length of 8 so the leading NUL bytes are kept instead of ending the
  // literal.
  png += std::string("\0\0\0\x0dIHDR", 8);
  for (std::uint32_t value : {width, height}) {
    // Most significant byte first: shifts 24, 16, 8, 0.
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>((value >> shift) & 0xff));
  }
  png.resize(length, '\0');
  return png;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops each '\n', so a final newline adds no empty line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

RenderRequest request_for_page(std::uint32_t page_index, std::uint32_t max_edge_px = 260) {
  RenderRequest request;
  request.page_index = page_index;
  request.target_kind = RenderTargetKind::Thumbnail;
  // Only the index, a thumbnail target and the viewport are set; every other field keeps its
  // default.
  request.viewport = viewport_for_max_edge(max_edge_px);
  return request;
}

bool on_path(const char* program) {
  // Asks the shell through system(); exit status 0 means the program was found.
  return ::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A scratch temporary folder, a folder of stand-in programs, and checks that every call
// leaves no workspace behind.
class ExternalRenderersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(temp_dir());
    std::filesystem::create_directories(bin_dir());
  }

  void TearDown() override {
    // Every workspace a render makes under temp_dir carries this prefix. Any such folder still
    // present after the test, unless named in kept_, means a call did not clean up.
    for (const auto& entry : std::filesystem::directory_iterator(temp_dir())) {
      const auto name = entry.path().filename().string();
      if (name.starts_with("folvio-render-") && !kept_.contains(name)) ADD_FAILURE() << "left behind: " << name;
    }
  }

  std::filesystem::path temp_dir() const { return scratch_.path() / "tmp"; }
  std::filesystem::path bin_dir() const { return scratch_.path() / "bin"; }

  // A /bin/sh script; OUT is the output file its arguments name, in either style (pdftoppm's
  // is the last argument, without ".png").
  std::filesystem::path stand_in(const std::string& name, const std::string& body) {
    const auto path = bin_dir() / name;
    // The prelude sets OUT before the body. In mutool style "draw" comes first, and the output
    // path is the third argument, after -o. Otherwise the loop leaves the last argument, the page
    // stem, and appends .png.
    testing::write_file(path,
                        "#!/bin/sh\n"
                        "if [ \"$1\" = draw ]; then OUT=\"$3\"; else for a; do OUT=\"$a.png\"; done; fi\n" +
                            body + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
  }

  // A file the stand-ins copy into place.
  std::filesystem::path fixture(const std::string& name, const std::string& content) {
    const auto path = scratch_.path() / name;
    testing::write_file(path, content);
    return path;
  }

  FallbackPlatform platform(std::optional<std::string> renderer = std::nullopt) const {
    // Starts from the real environment's platform, then points the temporary folder at the scratch
    // one and sets or clears the configured renderer.
    FallbackPlatform p = system_fallback_platform();
    p.temp_dir = temp_dir();
    p.renderer_override = std::move(renderer);
    return p;
  }

  EngineOutcome render(const FallbackPlatform& p, std::uint32_t page_index = 0, std::uint32_t dpi = 144,
                       std::uint64_t budget = 1 << 20, std::uint32_t max_edge_px = 260) {
    // Defaults: page 0, 144 dpi, 1 MiB budget, 260 px edge.
    return render_with_external_renderers(p, pdf_, request_for_page(page_index, max_edge_px), dpi, budget);
  }

  TempFolder scratch_;
  // Two pages, 144 × 72 and 72 × 144 pt, so page 1 is portrait and differs from page 0.
  std::vector<std::uint8_t> pdf_ = make_pdf({{144, 72}, {72, 144}});
  std::set<std::string> kept_;  // workspace-like folders a test made itself
};

TEST(RendererCandidatesTest, ListAndStyles) {
  using C = RendererCandidate;
  // With nothing configured, the list is pdftoppm then mutool. A configured command goes first
  // verbatim, keeping its spaces and case. The cases show mutool style is chosen when "mutool"
  // appears in any letter case, but not for "mu-tool"; an empty command is pdftoppm style.
  EXPECT_EQ(renderer_candidates(std::nullopt), (std::vector<C>{{"pdftoppm", false}, {"mutool", true}}));
  struct Case {
    std::string configured;
    bool mutool_style;
  };
  for (const auto& [configured, mutool_style] : {Case{"/opt/MuTool/bin/draw", true}, Case{" MUTOOL ", true},
                                                 Case{"", false}, Case{"/usr/bin/pdftoppm", false},
                                                 Case{"mu-tool", false}}) {
    SCOPED_TRACE(configured);
    EXPECT_EQ(renderer_candidates(configured),
              (std::vector<C>{{configured, mutool_style}, {"pdftoppm", false}, {"mutool", true}}));
  }
  // The label is the style name followed by the command in parentheses, exactly as given.
  EXPECT_EQ(candidate_label({" MUTOOL ", true}), "mutool ( MUTOOL )");
  EXPECT_EQ(candidate_label({"", false}), "pdftoppm ()");
}

TEST(RendererCandidatesTest, ArgumentListsOfBothStyles) {
  // A fixed path only feeds the argument lists; nothing is created there.
  const std::filesystem::path root = "/tmp/folvio-render-1-2", input = root / "input.pdf";
  const std::string in = input.string(), page = (root / "page").string(), mutool_out = (root / "mutool-page.png").string();
  // pdftoppm takes a one-based page number. At the resolution it gets -W and -H one past the edge,
  // so an over-size page comes back cropped to a side of edge + 1.
  EXPECT_EQ(renderer_arguments({"pdftoppm", false}, root, input, 1, 144, 1200, RendererSizing::AtResolution),
            (std::vector<std::string>{"-singlefile", "-f", "1", "-l", "1", "-png", "-cropbox", "-r", "144", "-W",
                                      "1201", "-H", "1201", in, page}));
  // Scaled runs use -scale-to with the edge; the cut run adds -W and -H equal to the edge.
  EXPECT_EQ(renderer_arguments({"pdftoppm", false}, root, input, 1, 144, 1200, RendererSizing::ScaledToEdge),
            (std::vector<std::string>{"-singlefile", "-f", "1", "-l", "1", "-png", "-cropbox", "-scale-to", "1200", in,
                                      page}));
  EXPECT_EQ(renderer_arguments({"pdftoppm", false}, root, input, 1, 144, 1200, RendererSizing::ScaledToEdgeCut),
            (std::vector<std::string>{"-singlefile", "-f", "1", "-l", "1", "-png", "-cropbox", "-scale-to", "1200",
                                      "-W", "1200", "-H", "1200", in, page}));
  // The edge plus one is computed wider than 32 bits: 4294967295 gives 4294967296, not 0.
  EXPECT_EQ(renderer_arguments({"pdftoppm", false}, root, input, 2, 72, 4294967295, RendererSizing::AtResolution),
            (std::vector<std::string>{"-singlefile", "-f", "2", "-l", "2", "-png", "-cropbox", "-r", "72", "-W",
                                      "4294967296", "-H", "4294967296", in, page}));
  for (const auto sizing :
       {RendererSizing::AtResolution, RendererSizing::ScaledToEdge, RendererSizing::ScaledToEdgeCut}) {
    // mutool gets the same list whatever the sizing, with -w and -h equal to the edge and the page
    // number written in full, even past 32 bits.
    EXPECT_EQ(renderer_arguments({"mutool", true}, root, input, 4294967296, 216, 1800, sizing),
              (std::vector<std::string>{"draw", "-o", mutool_out, "-r", "216", "-w", "1800", "-h", "1800", in,
                                        "4294967296"}));
  }
}

struct RealRendererCase {
  const char* name;
  std::optional<std::string> configured;
  const char* program;  // needed on PATH
};

void PrintTo(const RealRendererCase& c, std::ostream* os) { *os << c.name; }

class RealRenderersTest : public ExternalRenderersTest, public ::testing::WithParamInterface<RealRendererCase> {};

TEST_P(RealRenderersTest, RendersTheAskedPageAtTheAskedResolution) {
  const auto& param = GetParam();
  if (!on_path(param.program)) GTEST_SKIP() << param.program << " is not installed";
  const auto outcome = render(platform(param.configured), 1, 144, 1 << 20, 1600);
  ASSERT_TRUE(outcome) << outcome.error().message;
  // The second page, 72 × 144 pt at 144 dpi, is 144 × 288 px, well inside the 1600 px edge, so
  // resolution alone sets the size.
  EXPECT_EQ(outcome->width_px, 144u);  // the second page is 72 x 144 pt
  EXPECT_EQ(outcome->height_px, 288u);
  EXPECT_EQ(outcome->dpi, 144u);
  EXPECT_EQ(outcome->byte_len, outcome->png.size());
  EXPECT_EQ(outcome->mime_type, "image/png");
  // The request comes back exactly as it was sent.
  EXPECT_EQ(outcome->request, request_for_page(1, 1600));
  const auto header = testing_support::png_header(outcome->png);
  EXPECT_EQ(header.width, 144u);
  EXPECT_EQ(header.height, 288u);
}

TEST_P(RealRenderersTest, KeepsTheImageWithinTheEdge) {
  const auto& param = GetParam();
  if (!on_path(param.program)) GTEST_SKIP() << param.program << " is not installed";
  struct Case {
    const char* label;
    std::vector<std::uint8_t> pdf;
    std::uint32_t dpi, edge;
    std::uint32_t long_side;  // the image's longer side; 0: anything up to the edge
  };
  // E.g. A4 at 72 dpi is 595 × 842 px and shrinks until its longer side is 260. At 144 dpi under
  // an 1800 edge it is 841.89 × 2 ≈ 1683.8, kept as 1684. The 100 × 50 pt page stays 100 px and is
  // never enlarged to 260.
  const Case cases[] = {
      {"a4 reduced to the edge", testing_support::make_pdf({{595.28, 841.89}}), 72, 260, 260},
      {"landscape reduced to the edge", testing_support::make_pdf({{2000, 1000}}), 144, 1200, 1200},
      {"small page never enlarged", testing_support::make_pdf({{100, 50}}), 72, 260, 100},
      {"fits at the resolution", testing_support::make_pdf({{595.28, 841.89}}), 144, 1800, 1684},
      // Each program decides what it draws of such a page; it still keeps to the edge.
      {"crop box outside the media box, thumbnail",
       testing_support::make_pdf_with_crop_box({600, 800}, {1000, 1000, 1200, 1300}), 72, 260, 0},
      {"crop box outside the media box, export",
       testing_support::make_pdf_with_crop_box({600, 800}, {1000, 1000, 1200, 1300}), 144, 1200, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    pdf_ = c.pdf;
    // A 16 MiB budget keeps the byte limit out of the way, so only the edge is tested.
    const auto outcome = render(platform(param.configured), 0, c.dpi, 1 << 24, c.edge);
    ASSERT_TRUE(outcome) << outcome.error().message;
    EXPECT_LE(outcome->width_px, c.edge);
    EXPECT_LE(outcome->height_px, c.edge);
    if (c.long_side != 0) {
      EXPECT_EQ(std::max(outcome->width_px, outcome->height_px), c.long_side);
    }
    EXPECT_EQ(outcome->dpi, c.dpi);
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, RealRenderersTest,
                         ::testing::Values(RealRendererCase{"Pdftoppm", std::nullopt, "pdftoppm"},
                                           RealRendererCase{"MutoolConfigured", "mutool", "mutool"},
                                           RealRendererCase{"PdftoppmByPath", "/usr/bin/pdftoppm", "pdftoppm"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each program on its own, as on a machine where it is the only renderer: no later candidate
// covers for an image it gets wrong.
struct SoleRendererCase {
  const char* name;
  RendererCandidate candidate;
};

void PrintTo(const SoleRendererCase& c, std::ostream* os) { *os << c.name; }

class SoleRendererTest : public ExternalRenderersTest, public ::testing::WithParamInterface<SoleRendererCase> {
 protected:
  void SetUp() override {
    // The base SetUp runs before the skip, so the folders TearDown lists exist for every case.
    ExternalRenderersTest::SetUp();
    const auto& command = GetParam().candidate.command;
    if (!on_path(command.c_str())) GTEST_SKIP() << command << " is not installed";
  }

  // Runs one candidate directly, outside the candidate list, so no later program can stand in for
  // a wrong image. Each call makes a new workspace, and nanos_ goes up by one each time so names
  // never repeat within a test.
  std::expected<RendererPng, std::string> render_alone(const std::vector<std::uint8_t>& pdf, RenderPurpose purpose) {
    auto workspace = RenderWorkspace::create(temp_dir(), 1, nanos_++);
    if (!workspace) return std::unexpected(workspace.error());
    if (auto written = workspace->write_input(pdf); !written) return std::unexpected(written.error());
    const auto limits = purpose_limits(purpose);
    // Page 0 with the purpose's dpi, edge and byte budget.
    return run_renderer_candidate(*workspace, GetParam().candidate, 0, limits.dpi, limits.max_edge_px,
                                  limits.png_byte_budget);
  }

 private:
  Nanos128 nanos_ = 1;
};

TEST_P(SoleRendererTest, DrawsTheCropBox) {
  // A 370 x 141 pt visible area on a letter sheet, at the purpose's dpi or scaled to its edge.
  const auto pdf = testing_support::make_pdf_with_crop_box({612, 792}, {100, 100, 470, 241});
  struct Case {
    RenderPurpose purpose;
    std::uint32_t width, height;
  };
  // Thumbnail: 370 pt at 72 dpi exceeds 260, so the width becomes 260 and the height 141 × 260 /
  // 370 ≈ 99.1, about 99. Reading and standard export at 144 dpi give 740 × 282, inside both
  // edges. Export high at 216 dpi gives 1110 × 423.
  const Case cases[] = {{RenderPurpose::Thumbnail, 260, 99},
                        {RenderPurpose::ReadingPage, 740, 282},
                        {RenderPurpose::ExportStandard, 740, 282},
                        {RenderPurpose::ExportHigh, 1110, 423}};
  for (const auto& c : cases) {
    SCOPED_TRACE(purpose_limits(c.purpose).max_edge_px);
    const auto png = render_alone(pdf, c.purpose);
    ASSERT_TRUE(png) << png.error();
    EXPECT_EQ(png->width_px, c.width);
    EXPECT_NEAR(png->height_px, c.height, 1);  // each program rounds a scaled side its own way
  }
}

TEST_P(SoleRendererTest, SquarePagesFillTheEdge) {
  struct Case {
    double side_pt;
    RenderPurpose purpose;
  };
  // Sides whose scaled size pdftoppm has been seen to round up past the edge.
  const Case cases[] = {
      {1000, RenderPurpose::ExportStandard}, {2000, RenderPurpose::ExportStandard},
      {2100, RenderPurpose::ExportStandard}, {2300, RenderPurpose::ExportStandard},
      {1400, RenderPurpose::ReadingPage},    {2800, RenderPurpose::ReadingPage},
      {1500, RenderPurpose::ExportHigh},     {2100, RenderPurpose::ExportHigh},
      {2500, RenderPurpose::ExportHigh},     {3000, RenderPurpose::ExportHigh},
  };
  for (const auto& c : cases) {
    // E.g. 1000 pt at 144 dpi is 2000 px, above the 1200 px edge, so both sides must come out
    // exactly 1200.
    const std::uint32_t edge = purpose_limits(c.purpose).max_edge_px;
    SCOPED_TRACE(std::to_string(static_cast<int>(c.side_pt)) + " pt at the " + std::to_string(edge) + " px edge");
    const auto png = render_alone(make_pdf({{c.side_pt, c.side_pt}}), c.purpose);
    ASSERT_TRUE(png) << png.error();
    EXPECT_EQ(png->width_px, edge);
    EXPECT_EQ(png->height_px, edge);
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, SoleRendererTest,
                         ::testing::Values(SoleRendererCase{"Pdftoppm", {"pdftoppm", false}},
                                           SoleRendererCase{"Mutool", {"mutool", true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExternalRenderersTest, StandInsReceiveTheirArgumentsInAPrivateWorkspace) {
  // The 7 × 9 fixture makes the reported size visibly come from the PNG header, not from the page.
  const auto png = fixture("good.png", png_bytes(7, 9));
  struct Case {
    std::string name;
    std::vector<std::string> arguments;  // with R for the workspace
  };
  const Case cases[] = {
      {"renderer",
       {"-singlefile", "-f", "3", "-l", "3", "-png", "-cropbox", "-r", "216", "-W", "261", "-H", "261", "R/input.pdf",
        "R/page"}},
      {"My-MuTool-wrapper",
       {"draw", "-o", "R/mutool-page.png", "-r", "216", "-w", "260", "-h", "260", "R/input.pdf", "3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto log = scratch_.path() / (c.name + ".log");
    // The script logs each argument on its own line, then the octal modes of the workspace and of
    // its input file, then copies the fixture to OUT.
    const auto program = stand_in(c.name,
                                  "for a in \"$@\"; do echo \"$a\"; done > " + log.string() +
                                      "\nR=$(/usr/bin/dirname \"$OUT\"); /usr/bin/stat -c %a \"$R\" \"$R/input.pdf\" >> " +
                                      log.string() + "\n/bin/cp " + png.string() + " \"$OUT\"");
    const auto outcome = render(platform(program.string()), 2, 216);
    ASSERT_TRUE(outcome) << outcome.error().message;
    EXPECT_EQ(outcome->width_px, 7u);
    EXPECT_EQ(outcome->height_px, 9u);
    EXPECT_EQ(outcome->dpi, 216u);
    EXPECT_EQ(outcome->png.size(), 33u);

    auto lines = lines_of(testing::read_file(log));
    // One line per argument plus the two mode lines.
    ASSERT_EQ(lines.size(), c.arguments.size() + 2);
    // Finds where the input path sits in the expected list, so the real workspace root can be read
    // from the matching log line.
    const auto at = std::find(c.arguments.begin(), c.arguments.end(), "R/input.pdf") - c.arguments.begin();
    const std::string input = lines[at];
    const std::string root = std::filesystem::path(input).parent_path().string();
    // Escapes regex metacharacters in the scratch path so it matches literally. The root must be
    // the prefix, this process's id, a dash and a positive number.
    const std::regex root_form(std::regex_replace(temp_dir().string(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                               "/folvio-render-" + std::to_string(::getpid()) + "-[1-9][0-9]*");
    EXPECT_TRUE(std::regex_match(root, root_form)) << root;
    for (std::size_t i = 0; i < c.arguments.size(); ++i) {
      std::string expected = c.arguments[i];
      // Expected entries starting with R/ get the real root in place of R.
      if (expected.starts_with("R/")) expected = root + expected.substr(1);
      EXPECT_EQ(lines[i], expected);
    }
    EXPECT_EQ(lines[c.arguments.size()], "700");      // the workspace
    EXPECT_EQ(lines[c.arguments.size() + 1], "600");  // its input file
  }
}

struct CandidateCase {
  const char* name;
  std::string script;  // {png}: a fixture file holding `fixture`
  std::string fixture;
  std::uint64_t budget;
  std::string expected;  // {name}: the style name; empty: rendered
};

void PrintTo(const CandidateCase& c, std::ostream* os) { *os << c.name; }

class RendererCandidateRunTest : public ExternalRenderersTest,
                                 public ::testing::WithParamInterface<std::tuple<CandidateCase, bool>> {};

TEST_P(RendererCandidateRunTest, FailureTexts) {
  const auto& [param, mutool_style] = GetParam();
  const std::string name = mutool_style ? "mutool" : "pdftoppm";
  std::string script = param.script;
  if (auto at = script.find("{png}"); at != std::string::npos) {
    // Replaces the {png} placeholder with the path of a file holding the case's fixture bytes.
    script.replace(at, 5, fixture("fixture.png", param.fixture).string());
  }
  const RendererCandidate candidate{stand_in("renderer", script).string(), mutool_style};
  auto workspace = RenderWorkspace::create(temp_dir(), 1, 1);
  ASSERT_TRUE(workspace) << workspace.error();
  ASSERT_TRUE(workspace->write_input(pdf_));

  // Page 0, 72 dpi, 260 px edge and the case's budget.
  const auto result = run_renderer_candidate(*workspace, candidate, 0, 72, 260, param.budget);
  std::string expected = param.expected;
  if (auto at = expected.find("{name}"); at != std::string::npos) expected.replace(at, 6, name);
  if (expected.empty()) {
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->bytes.size(), param.fixture.size());
  } else {
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), expected);
  }
}

// The expected texts show the order of checks. The byte budget comes before any PNG check, so 30
// bytes of x fail on size, not format. A file of exactly the budget passes. 24 bytes are enough to
// read width and height, 23 are not, and a zero side is refused. Stdout is dropped and only stderr
// forms the diagnostic; a process killed by a signal gets the no-diagnostic text.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererCandidateRunTest,
    ::testing::Combine(
        ::testing::Values(
            CandidateCase{"ExitWithDiagnostic", "echo '  Syntax Error: bad page  ' >&2; exit 1", "", 100,
                          "{name} failed: Syntax Error: bad page"},
            CandidateCase{"ExitWithWhiteSpaceOnly", "printf ' \\n\\t' >&2; exit 3", "", 100,
                          "{name} exited without a diagnostic."},
            CandidateCase{"KilledBySignal", "kill -9 $$", "", 100, "{name} exited without a diagnostic."},
            CandidateCase{"StdoutIsDiscarded", "echo chatter; echo trouble >&2; exit 2", "", 100,
                          "{name} failed: trouble"},
            CandidateCase{"SuccessWithoutOutput", "exit 0", "", 100,
                          "Renderer output was not readable: No such file or directory (os error 2)"},
            CandidateCase{"OutputIsAFolder", "/bin/mkdir \"$OUT\"", "", 100,
                          "Renderer output was not readable: Is a directory (os error 21)"},
            CandidateCase{"OverBudgetEvenIfNotPng", "/bin/cp {png} \"$OUT\"", std::string(30, 'x'), 29,
                          "Rendered output is 30 bytes, above the 29 byte budget."},
            CandidateCase{"ExactlyTheBudget", "/bin/cp {png} \"$OUT\"", png_bytes(3, 4), 33, ""},
            CandidateCase{"TwentyThreeBytes", "/bin/cp {png} \"$OUT\"", png_bytes(3, 4, 23), 100,
                          "Renderer output is not a PNG image."},
            CandidateCase{"TwentyFourBytes", "/bin/cp {png} \"$OUT\"", png_bytes(3, 4, 24), 100, ""},
            CandidateCase{"WrongSignature", "/bin/cp {png} \"$OUT\"", "GIF89a" + std::string(40, '\0'), 100,
                          "Renderer output is not a PNG image."},
            CandidateCase{"ZeroWidth", "/bin/cp {png} \"$OUT\"", png_bytes(0, 4), 100,
                          "Renderer output PNG has invalid dimensions."},
            CandidateCase{"ZeroHeight", "/bin/cp {png} \"$OUT\"", png_bytes(4, 0), 100,
                          "Renderer output PNG has invalid dimensions."}),
        ::testing::Bool()),
    [](const auto& info) {
      // Test names join the case name and the style.
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Mutool" : "Pdftoppm");
    });

TEST_F(ExternalRenderersTest, ImageOutsideTheEdgeFailsTheCandidate) {
  const std::string big = fixture("big.png", png_bytes(300, 200)).string();
  const std::string a_pixel_over = fixture("over.png", png_bytes(261, 173)).string();
  const std::string fits = fixture("fits.png", png_bytes(260, 173)).string();
  // The image a stand-in leaves for pdftoppm's runs at the resolution, scaled, and scaled and cut.
  auto by_run = [](const std::string& at_resolution, const std::string& scaled, const std::string& cut) {
    // Whole words only: the paths may hold "-W" too (a folder pagora-test-W...).
    return "case \" $* \" in *' -scale-to '*' -W '*) /bin/cp " + cut + " \"$OUT\";; *' -scale-to '*) /bin/cp " +
           scaled + " \"$OUT\";; *) /bin/cp " + at_resolution + " \"$OUT\";; esac";
  };
  // Names the size of the image that failed last against the 260 px edge.
  const std::string outside = "Rendered output is 300 x 200 pixels, above the 260 pixel edge.";
  // Each is followed by the input path.
  const std::string at_resolution = "-cropbox -r 72 -W 261 -H 261 /", scaled = "-cropbox -scale-to 260 /",
                    cut = "-cropbox -scale-to 260 -W 260 -H 260 /", mutool = "-r 72 -w 260 -h 260 /";
  struct Case {
    const char* name;
    bool mutool_style;
    std::string body;
    std::string expected;           // empty: rendered
    std::vector<std::string> runs;  // the sizing arguments of each run, in order
  };
  // pdftoppm runs first at the resolution. An image over the edge, even by one pixel, sends it to
  // a second run scaled to the edge. A scaled image at 261 wide goes on to a third run, scaled and
  // cut, while one at 300 fails without that run. mutool runs once and fails when over. Success
  // needs only the first run when the image already fits.
  const Case cases[] = {
      {"pdftoppm-asked-again-scaled-to-the-edge", false, by_run(big, fits, fits), "", {at_resolution, scaled}},
      {"pdftoppm-still-outside-when-scaled", false, by_run(big, big, fits), outside, {at_resolution, scaled}},
      {"pdftoppm-a-pixel-over-when-scaled-is-cut", false, by_run(big, a_pixel_over, fits), "",
       {at_resolution, scaled, cut}},
      {"pdftoppm-still-a-pixel-over-when-cut", false, by_run(big, a_pixel_over, a_pixel_over),
       "Rendered output is 261 x 173 pixels, above the 260 pixel edge.", {at_resolution, scaled, cut}},
      // A pixel over at the resolution is the crop of a page that does not fit: it is scaled, never cut.
      {"pdftoppm-a-pixel-over-at-the-resolution", false, by_run(a_pixel_over, fits, big), "", {at_resolution, scaled}},
      {"mutool-outside-the-edge", true, "/bin/cp " + big + " \"$OUT\"", outside, {mutool}},
      {"mutool-asked-once", true, by_run(big, fits, fits), outside, {mutool}},
      {"pdftoppm-exactly-the-edge", false, by_run(fits, big, big), "", {at_resolution}},
  };
  // Advanced per case so each case gets a fresh workspace name.
  Nanos128 nanos = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto log = scratch_.path() / (std::string(c.name) + ".log");
    const RendererCandidate candidate{stand_in(c.name, "echo \"$*\" >> " + log.string() + "\n" + c.body).string(),
                                      c.mutool_style};
    auto workspace = RenderWorkspace::create(temp_dir(), 1, nanos++);
    ASSERT_TRUE(workspace) << workspace.error();
    ASSERT_TRUE(workspace->write_input(pdf_));

    const auto result = run_renderer_candidate(*workspace, candidate, 0, 72, 260, 1 << 20);
    if (c.expected.empty()) {
      ASSERT_TRUE(result) << result.error();
      // Every success here is the 260 × 173 image that fits.
      EXPECT_EQ(result->width_px, 260u);
      EXPECT_EQ(result->height_px, 173u);
    } else {
      ASSERT_FALSE(result);
      EXPECT_EQ(result.error(), c.expected);
    }
    const auto runs = lines_of(testing::read_file(log));
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      // Each run's line must contain its sizing flags followed by the input path's leading slash,
      // so flags are matched as whole words.
      EXPECT_NE(runs[i].find(c.runs[i]), std::string::npos) << runs[i];
    }
  }
}

TEST_F(ExternalRenderersTest, ProgramsThatCannotStart) {
  auto workspace = RenderWorkspace::create(temp_dir(), 1, 1);
  ASSERT_TRUE(workspace);
  const auto not_executable = fixture("plain.txt", "not a program");
  struct Case {
    RendererCandidate candidate;
    std::string expected;
  };
  // An empty command, a path that does not exist and a non-executable file all fail to start, and
  // the message names the style rather than the command. A command holding shell syntax gets the
  // same not-found error.
  const Case cases[] = {
      {{"", false}, "Failed to launch pdftoppm: No such file or directory (os error 2)"},
      {{"/nonexistent/mutool", true}, "Failed to launch mutool: No such file or directory (os error 2)"},
      {{not_executable.string(), false}, "Failed to launch pdftoppm: Permission denied (os error 13)"},
      {{"echo hi; pdftoppm", false}, "Failed to launch pdftoppm: No such file or directory (os error 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.candidate.command);
    const auto result = run_renderer_candidate(*workspace, c.candidate, 0, 72, 260, 100);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), c.expected);
  }
}

TEST_F(ExternalRenderersTest, NoProgramAnywhereKeepsOnlyTheLastFailure) {
  // PATH holds only the empty bin folder, so both default candidates fail to launch. The outcome
  // keeps the last failure, mutool's, with its label and the unchanged request.
  ScopedEnv path("PATH", bin_dir().string());  // holds no renderer
  const auto outcome = render(platform(), 4);
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error().blocker, RenderBlocker::PixelEngineFailed);
  EXPECT_EQ(outcome.error().engine, "mutool (mutool)");
  EXPECT_EQ(outcome.error().message, "Failed to launch mutool: No such file or directory (os error 2)");
  EXPECT_EQ(outcome.error().request, request_for_page(4));
}

TEST_F(ExternalRenderersTest, EmptyConfiguredCommandFailsAndTheOthersStillRun) {
  stand_in("pdftoppm", "echo no >&2; exit 1");
  stand_in("mutool", "/bin/cp " + fixture("good.png", png_bytes(5, 6)).string() + " \"$OUT\"");
  ScopedEnv path("PATH", bin_dir().string());
  const auto outcome = render(platform(""));
  ASSERT_TRUE(outcome) << outcome.error().message;
  EXPECT_EQ(outcome->width_px, 5u);
}

TEST_F(ExternalRenderersTest, AnEarlierCandidatesFileNeverCountsForALaterOne) {
  const auto png = fixture("good.png", png_bytes(5, 6));
  // The configured mutool-style renderer writes a good file but fails; the real-named mutool
  // then succeeds without writing: its missing output must be reported.
  const auto first = stand_in("first-mutool", "/bin/cp " + png.string() + " \"$OUT\"; exit 1");
  stand_in("pdftoppm", "/bin/cp " + png.string() + " \"$OUT\"; exit 1");
  stand_in("mutool", "exit 0");
  ScopedEnv path("PATH", bin_dir().string());
  // The file an earlier candidate wrote does not count for mutool, whose exit 0 without output is
  // reported as unreadable output.
  const auto outcome = render(platform(first.string()));
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error().engine, "mutool (mutool)");
  EXPECT_EQ(outcome.error().message, "Renderer output was not readable: No such file or directory (os error 2)");
}

TEST_F(ExternalRenderersTest, OversizedImageMovesOnToTheNextCandidate) {
  const std::string big = fixture("big.png", png_bytes(600, 800)).string();
  // The configured candidate's 600 × 800 image is over the 260 edge. That fails it, and pdftoppm's
  // 195 × 260 image is used.
  const auto first = stand_in("oversized-mutool", "/bin/cp " + big + " \"$OUT\"");
  stand_in("pdftoppm", "/bin/cp " + fixture("good.png", png_bytes(195, 260)).string() + " \"$OUT\"");
  stand_in("mutool", "/bin/cp " + big + " \"$OUT\"");
  ScopedEnv path("PATH", bin_dir().string());
  auto outcome = render(platform(first.string()));
  ASSERT_TRUE(outcome) << outcome.error().message;
  EXPECT_EQ(outcome->width_px, 195u);
  EXPECT_EQ(outcome->height_px, 260u);

  // With pdftoppm now oversized too, every candidate fails, and the error is the last one's,
  // mutool's.
  stand_in("pdftoppm", "/bin/cp " + big + " \"$OUT\"");
  outcome = render(platform(first.string()));
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error().blocker, RenderBlocker::PixelEngineFailed);
  EXPECT_EQ(outcome.error().engine, "mutool (mutool)");
  EXPECT_EQ(outcome.error().message, "Rendered output is 600 x 800 pixels, above the 260 pixel edge.");
}

TEST_F(ExternalRenderersTest, FirstSuccessStopsTheList) {
  // The marker's existence shows whether pdftoppm ran at all.
  const auto marker = scratch_.path() / "pdftoppm-ran";
  stand_in("pdftoppm", "/usr/bin/touch " + marker.string());
  const auto first = stand_in("mine", "/bin/cp " + fixture("good.png", png_bytes(5, 6)).string() + " \"$OUT\"");
  ScopedEnv path("PATH", bin_dir().string());
  ASSERT_TRUE(render(platform(first.string())));
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(ExternalRenderersTest, ClockBefore1970StartsNoProgram) {
  const auto marker = scratch_.path() / "ran";
  const auto program = stand_in("mine", "/usr/bin/touch " + marker.string());
  auto p = platform(program.string());
  // A failing clock stops the render before any workspace or program. The blocker is Unavailable,
  // no engine is named and the clock's text is passed through.
  p.nanos_since_epoch = [] { return std::expected<Nanos128, std::string>(std::unexpect, "clock before 1970"); };
  const auto outcome = render(p);
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error().blocker, RenderBlocker::PixelEngineUnavailable);
  EXPECT_EQ(outcome.error().engine, std::nullopt);
  EXPECT_EQ(outcome.error().message, "clock before 1970");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(ExternalRenderersTest, WorkspaceThatCannotBeMade) {
  auto p = platform();
  // A regular file used as a parent folder makes creating the workspace fail with ENOTDIR.
  testing::write_file(scratch_.path() / "file", "");
  p.temp_dir = scratch_.path() / "file" / "tmp";
  const auto outcome = render(p);
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error().blocker, RenderBlocker::PixelEngineUnavailable);
  EXPECT_EQ(outcome.error().engine, std::nullopt);
  EXPECT_EQ(outcome.error().message, "Unable to create render workspace: Not a directory (os error 20)");
}

TEST_F(ExternalRenderersTest, InputThatCannotBeWritten) {
  // A file size limit below the PDF's length makes the write fail with EFBIG.
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // Crossing the file size limit raises SIGXFSZ, which by default ends the process; ignored, the
  // write fails with EFBIG instead.
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // 16 bytes, below the generated PDF's length.
  small.rlim_cur = 16;
  ::setrlimit(RLIMIT_FSIZE, &small);
  // The old limit and handler are restored right after the render and before any assertion, so a
  // failing ASSERT cannot leave them in force for later tests.
  const auto outcome = render(platform());
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, old_handler);
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error().blocker, RenderBlocker::PixelEngineUnavailable);
  EXPECT_EQ(outcome.error().engine, std::nullopt);
  EXPECT_EQ(outcome.error().message, "Unable to write temporary render input: File too large (os error 27)");
}

TEST_F(ExternalRenderersTest, MissingTemporaryFolderIsCreated) {
  auto p = platform(stand_in("mine", "/bin/cp " + fixture("good.png", png_bytes(5, 6)).string() + " \"$OUT\"").string());
  // Two folder levels that do not exist yet; the render must create them, and leave the innermost
  // empty afterwards.
  p.temp_dir = temp_dir() / "not" / "yet";
  EXPECT_TRUE(render(p));
  EXPECT_TRUE(std::filesystem::is_empty(p.temp_dir));
}

TEST_F(ExternalRenderersTest, ExistingFolderOfTheSameNameIsNeverTakenOver) {
  auto p = platform();
  // A fixed clock makes the workspace name predictable.
  p.nanos_since_epoch = [] { return std::expected<Nanos128, std::string>(Nanos128{42}); };
  const std::string taken = "folvio-render-" + std::to_string(p.process_id) + "-42";
  // Listed so TearDown does not report the folder this test made itself.
  kept_.insert(taken);
  std::filesystem::create_directories(temp_dir() / taken);
  testing::write_file(temp_dir() / taken / "input.pdf", "someone else's");
  const auto log = scratch_.path() / "root.log";
  p.renderer_override = stand_in("mine", "/usr/bin/dirname \"$OUT\" > " + log.string() + "; /bin/cp " +
                                             fixture("good.png", png_bytes(5, 6)).string() + " \"$OUT\"")
                            .string();
  ASSERT_TRUE(render(p));
  // The render skipped the taken name and used the next number, 43, so it never wrote into the
  // existing folder, whose input file is unchanged.
  EXPECT_EQ(lines_of(testing::read_file(log)),
            std::vector<std::string>{(temp_dir() / ("folvio-render-" + std::to_string(p.process_id) + "-43")).string()});
  EXPECT_EQ(testing::read_file(temp_dir() / taken / "input.pdf"), "someone else's");
}

TEST(FallbackPlatformTest, ReadsTheEnvironment) {
  {
    // The renderer variable is kept verbatim, spaces included, and TMPDIR becomes temp_dir.
    ScopedEnv renderer("FOLVIO_PDF_RENDERER", " /opt/my renderer "), tmp("TMPDIR", "/var/tmp/x");
    const auto p = system_fallback_platform();
    EXPECT_EQ(p.renderer_override, " /opt/my renderer ");
    EXPECT_EQ(p.temp_dir, "/var/tmp/x");
    EXPECT_EQ(p.process_id, static_cast<std::uint32_t>(::getpid()));
    const auto now = p.nanos_since_epoch();
    ASSERT_TRUE(now);
    // The clock only has to read above a fixed lower bound.
    EXPECT_GT(*now, Nanos128{1'600'000'000} * 1'000'000'000u);
  }
  {
    // A value that is not valid UTF-8 is dropped to nullopt, and an unset TMPDIR falls back to
    // /tmp.
    ScopedEnv renderer("FOLVIO_PDF_RENDERER", "/opt/\xff"), tmp("TMPDIR", std::nullopt);
    const auto p = system_fallback_platform();
    EXPECT_EQ(p.renderer_override, std::nullopt);
    EXPECT_EQ(p.temp_dir, "/tmp");
  }
  {
    ScopedEnv renderer("FOLVIO_PDF_RENDERER", "");
    // An empty value is kept as an empty command, distinct from an unset variable.
    EXPECT_EQ(system_fallback_platform().renderer_override, "");
  }
  // nanos_decimal must print the whole 128-bit range, up to all ones, 2^128 − 1.
  EXPECT_EQ(nanos_decimal(Nanos128{0}), "0");
  EXPECT_EQ(nanos_decimal(Nanos128{1'700'000'000} * 1'000'000'000u + 5), "1700000000000000005");
  EXPECT_EQ(nanos_decimal(~Nanos128{0}), "340282366920938463463374607431768211455");
}

}  // namespace
}  // namespace pdf_render
