/*
 * Tests how PDFium gets bound. bind_pdfium_file loads one library file and reports its path and
 * any missing symbol. bind_pdfium_from tries local candidate paths in order, skips files or
 * folders that group or others can write, then falls back to a supplier, and joins every failure
 * into one text. Other tests check that the bytes loaded are the ones opened and checked even if
 * the path is replaced before the load, check the order of candidate paths, and check that a bound
 * PDFium admits one operation at a time. kGood exports every function; kMissing lacks
 * FPDF_FFLDraw.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/engine.hpp"
#include "pdfium/bind_pdfium.hpp"
#include "pdfium/pdfium_candidates.hpp"
#include "provisioner/provisioner.hpp"
#include "provisioner/sha256.hpp"
#include "test_pdf.hpp"

namespace pdf_render {
namespace {

namespace fs = std::filesystem;

const fs::path kGood = STUB_PDFIUM_GOOD;
const fs::path kMissing = STUB_PDFIUM_MISSING;

// Supplier that always fails with `text`, captured by value so the lambda outlives the argument.
// It is used where the supplier must never be reached, or to check that its message heads the
// joined failure text.
PdfiumSupplier failing_supplier(std::string text) {
  return [text] { return std::expected<TrustedLibraryFile, std::string>(std::unexpected(text)); };
}

// Acts as a provisioner that returns `path`, opening it anew on each call so its file checks run
// at supply time.
PdfiumSupplier supplying(fs::path path) {
  return [path] { return open_trusted_library(path); };
}

// A copy of a stand-in library at `path`, mode 0644.
void copy_library(const fs::path& library, const fs::path& path) {
  // Overwrites any earlier file. The chmod then drops group and other write bits the copy might
  // carry, since the binder refuses such files (see FailureTexts).
  fs::copy_file(library, path, fs::copy_options::overwrite_existing);
  ::chmod(path.c_str(), 0644);
}

// Returns the failure text, or an empty string if the file bound, which EXPECT_FALSE has already
// reported.
std::string bind_failure(const fs::path& path) {
  auto bound = bind_pdfium_file(path);
  EXPECT_FALSE(bound.has_value());
  return bound ? std::string() : bound.error();
}

// Scratch folder named from the pid and a per-process counter. It is removed with all its contents
// on destruction, and removal errors are swallowed through the error_code overload.
class TempFolder {
 public:
  TempFolder() {
    path_ = fs::temp_directory_path() / ("pagora-binding-test-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(counter_++));
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  // Shared by all instances, so two folders made in one process get different names.
  static inline int counter_ = 0;
  fs::path path_;
};

TEST(BindPdfiumFile, MissingFunctionNamesPathAndSymbol) {
  const std::string error = bind_failure(kMissing);
  EXPECT_TRUE(error.starts_with("Failed to bind PDFium from '" + kMissing.string() + "': ")) << error;
  // The text names the symbol that could not be resolved, after the prefix naming the path.
  EXPECT_NE(error.find("FPDF_FFLDraw"), std::string::npos) << error;
}

TEST(BindPdfiumFile, FolderFailsToLoad) {
  TempFolder folder;
  // A directory cannot be loaded as a library, yet the failure keeps the same prefix, here with
  // the folder's path.
  EXPECT_TRUE(bind_failure(folder.path()).starts_with("Failed to bind PDFium from '" + folder.path().string() + "': "));
}

TEST(BindPdfiumFrom, FirstCandidateMissingAFunctionSecondBinds) {
  // Candidates are tried in order: kMissing fails on the symbol and kGood binds, so the failing
  // supplier is never called.
  const std::vector<fs::path> candidates{kMissing, kGood};
  auto bound = bind_pdfium_from(candidates, failing_supplier("unused"));
  ASSERT_TRUE(bound.has_value()) << bound.error();
}

TEST(BindPdfiumFrom, FailureTexts) {
  TempFolder folder;
  const fs::path absent = folder.path() / "absent" / kPdfiumLibraryName;
  const fs::path untrusted = folder.path() / "untrusted.so";
  fs::copy_file(kGood, untrusted);
  // Mode 0666 lets group and others write the copy, so the binder must skip it.
  ASSERT_EQ(::chmod(untrusted.c_str(), 0666), 0);
  const fs::path shared = folder.path() / "shared";
  fs::create_directory(shared);
  // The library copied in below is 0644, yet it is still refused because its folder is 0777.
  ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
  copy_library(kGood, shared / kPdfiumLibraryName);

  struct Case {
    const char* label;
    std::vector<fs::path> candidates;
    PdfiumSupplier supplier;
    std::string expected_prefix;
    std::vector<std::string> expected_parts;  // in order, after the prefix
  };
  // The provisioner's text always leads. Local failures follow after "; local candidates failed:
  // ", each as "path: reason" and separated by " | ".
  const std::string p = "Download failed: offline";
  // The first case lists `absent` twice, yet only p comes back: a candidate that does not exist
  // leaves no record. The second case shows kMissing's own bind text reused inside the joined
  // text, and the folder reported as not a regular file. The last case has no candidates, so the
  // supplier's file is bound and its own failure is returned without p.
  const Case cases[] = {
      {"nothing local: the provisioner's text alone", {absent, absent}, failing_supplier(p), p, {}},
      {"two local failures joined in order",
       {kMissing, folder.path()},
       failing_supplier(p),
       p + "; local candidates failed: " + kMissing.string() + ": " + bind_failure(kMissing) + " | " +
           folder.path().string() + ": " + folder.path().string() + " is not a regular file",
       {}},
      {"group- or world-writable file skipped with a record",
       {untrusted},
       failing_supplier(p),
       p + "; local candidates failed: " + untrusted.string() + ": ",
       {"writable by group or others"}},
      {"file in a folder others can write skipped with a record",
       {shared / kPdfiumLibraryName},
       failing_supplier(p),
       p + "; local candidates failed: " + (shared / kPdfiumLibraryName).string() + ": ",
       {" is in folder " + shared.string() + ", which is writable by group or others (mode 0777)"}},
      {"the provisioner's file that does not bind",
       {},
       supplying(kMissing),
       "Failed to bind PDFium from '" + kMissing.string() + "': ",
       {"FPDF_FFLDraw"}},
  };
  for (const Case& c : cases) {
    auto bound = bind_pdfium_from(c.candidates, c.supplier);
    ASSERT_FALSE(bound.has_value()) << c.label;
    const std::string& text = bound.error();
    // With no parts, the text must equal expected_prefix exactly; otherwise it must start with the
    // prefix and contain each part.
    if (c.expected_parts.empty()) {
      EXPECT_EQ(text, c.expected_prefix) << c.label;
    } else {
      EXPECT_TRUE(text.starts_with(c.expected_prefix)) << c.label << ": " << text;
      for (const auto& part : c.expected_parts) EXPECT_NE(text.find(part), std::string::npos) << c.label << ": " << text;
    }
  }
}

TEST(BindPdfiumFrom, ProvisionerFileBindsAfterLocalFailures) {
  const std::vector<fs::path> candidates{kMissing};
  // kMissing fails locally and the supplier's kGood then binds, so local failures do not block the
  // fallback.
  auto bound = bind_pdfium_from(candidates, supplying(kGood));
  EXPECT_TRUE(bound.has_value());
}

// The stand-in with FPDF_FFLDraw is checked; the one without it is renamed over its path
// before the load. Only the checked one binds.
TEST(BindPdfiumFrom, LoadsTheFileThatWasCheckedNotWhatReplacedIt) {
  // kGood's bytes. Their digest is pinned below, so the provisioner accepts the copy placed in its
  // cache.
  std::ifstream good_in(kGood, std::ios::binary);
  const std::vector<std::uint8_t> good_bytes{std::istreambuf_iterator<char>(good_in), std::istreambuf_iterator<char>()};
  struct Source {
    const char* label;
    bool local;                                            // a local candidate, else the provisioner's file
    std::function<void(ProvisionerSettings&)> configure;  // where the provisioner finds the library
  };
  // The same file reaches the binder in three ways: as a local candidate, as the provisioner's
  // explicit library, or as its cached library once explicit_library is cleared.
  const Source sources[] = {
      {"local candidate", true, [](ProvisionerSettings&) {}},
      {"explicit library",
       false,
       [](ProvisionerSettings& s) { s.explicit_library = s.cache_dir / s.build_folder / s.library_file; }},
      {"cached library", false, [](ProvisionerSettings&) {}},
  };
  for (const auto& source : sources) {
    SCOPED_TRACE(source.label);
    TempFolder folder;
    // Each source gets a fresh cache inside its own scratch folder, and the explicit path is
    // cleared before configure may set it again.
    ProvisionerSettings settings = provisioner_settings_from_environment();
    settings.explicit_library.reset();
    settings.cache_dir = folder.path() / "cache";
    settings.library_sha256 = sha256_hex(good_bytes);
    source.configure(settings);
    const fs::path library = settings.cache_dir / settings.build_folder / settings.library_file;
    fs::create_directories(library.parent_path());
    copy_library(kGood, library);

    int loads = 0;
    // Runs just before the load. It asserts that the path is the one checked, then renames a
    // kMissing copy over it. A loader that reopened by path would get kMissing and fail on
    // FPDF_FFLDraw, so success shows the already-opened file was loaded. loads == 1 shows the hook
    // ran exactly once.
    const BeforeLibraryLoad swap = [&](const fs::path& path) {
      ++loads;
      EXPECT_EQ(path, library);
      copy_library(kMissing, folder.path() / "swapped.so");
      fs::rename(folder.path() / "swapped.so", path);
    };
    // Only the local source passes the path as a candidate. The others pass an empty list so
    // supply_pdfium_library provides the file.
    const std::vector<fs::path> candidates = source.local ? std::vector<fs::path>{library} : std::vector<fs::path>{};
    auto bound = bind_pdfium_from(
        candidates, [&] { return supply_pdfium_library(settings); }, swap);
    EXPECT_TRUE(bound.has_value()) << bound.error();
    EXPECT_EQ(loads, 1);
  }
}

// Every loaded library stays mapped, and the loader knows it by the name it was opened with.
TEST(BindPdfiumFile, ADescriptorNumberUsedBeforeLoadsTheFileItNowHolds) {
  TempFolder folder;
  const fs::path good = folder.path() / "good.so", missing = folder.path() / "missing.so";
  copy_library(kGood, good);
  copy_library(kMissing, missing);
  struct Step {
    fs::path file;
    bool binds;
  };
  // The steps go good, missing, good on one descriptor number, freed at the end of each step.
  // Loaded libraries stay mapped, so the second step must still fail on the missing symbol rather
  // than get the earlier good library back under a reused descriptor.
  int number = -1;
  for (const Step& step : {Step{good, true}, Step{missing, false}, Step{good, true}}) {
    SCOPED_TRACE(step.file.string());
    auto file = open_trusted_library(step.file);
    ASSERT_TRUE(file) << file.error();
    if (number < 0) number = file->fd();
    ASSERT_EQ(file->fd(), number) << "the descriptor number was not reused";
    auto bound = bind_pdfium_file(*file);
    ASSERT_EQ(bound.has_value(), step.binds);
    if (!bound) {
      // rfind(x, 0) == 0 is a starts-with test. The text names the path in the prefix and again at
      // the start of the detail.
      EXPECT_EQ(bound.error().rfind("Failed to bind PDFium from '" + missing.string() + "': " + missing.string(), 0), 0u)
          << bound.error();
      EXPECT_NE(bound.error().find("FPDF_FFLDraw"), std::string::npos) << bound.error();
    }
  }
}

// From "/work/tree/", one candidate per folder from that folder up to "/", nearest first, each
// with editor/desktop/shell/binaries/libpdfium.so appended.
TEST(PushAncestorPdfiumCandidates, EveryAncestorNearestFirstUpToRoot) {
  std::vector<fs::path> candidates;
  push_ancestor_pdfium_candidates(candidates, "/work/tree/");
  const std::vector<fs::path> expected{
      "/work/tree/editor/desktop/shell/binaries/libpdfium.so",
      "/work/editor/desktop/shell/binaries/libpdfium.so",
      "/editor/desktop/shell/binaries/libpdfium.so",
  };
  EXPECT_EQ(candidates, expected);
}

// The order is: the executable's folder and its resources subfolder; the current folder's
// shell/binaries; the current folder and each ancestor; the source folder and its ancestor; then
// four fixed system paths. Duplicates are kept, since "/editor/..." appears twice. Without an
// executable or a current folder, 2 source entries plus 4 system paths leave 6.
TEST(PdfiumCandidates, LocalPlacesThenTheSystem) {
  CandidateRoots roots;
  roots.executable = "/opt/pagora/bin/pagora";
  roots.current_dir = "/home/u";
  roots.source_dir = "/src";
  const std::vector<fs::path> expected{
      "/opt/pagora/bin/libpdfium.so",
      "/opt/pagora/bin/resources/libpdfium.so",
      "/home/u/shell/binaries/libpdfium.so",
      "/home/u/editor/desktop/shell/binaries/libpdfium.so",
      "/home/editor/desktop/shell/binaries/libpdfium.so",
      "/editor/desktop/shell/binaries/libpdfium.so",
      "/src/editor/desktop/shell/binaries/libpdfium.so",
      "/editor/desktop/shell/binaries/libpdfium.so",
      "/usr/lib/libreoffice/program/libpdfiumlo.so",
      "/usr/local/lib/libpdfium.so",
      "/usr/lib/x86_64-linux-gnu/libpdfium.so",
      "/usr/lib/libpdfium.so",
  };
  EXPECT_EQ(pdfium_candidates(roots), expected);

  roots.executable.reset();
  roots.current_dir.reset();
  const auto without = pdfium_candidates(roots);
  ASSERT_EQ(without.size(), 6u);
  EXPECT_EQ(without.front(), "/src/editor/desktop/shell/binaries/libpdfium.so");
}

// The stub's own counters, read through a handle of our own (which also keeps it loaded).
class StubCounters {
 public:
  StubCounters() : handle_(::dlopen(kGood.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~StubCounters() {
    if (handle_ != nullptr) ::dlclose(handle_);
  }
  // Calls an int() function exported by the stub, or returns -1 when dlsym finds no such symbol.
  int call(const char* name) const {
    auto* function = reinterpret_cast<int (*)()>(::dlsym(handle_, name));
    return function != nullptr ? function() : -1;
  }

 private:
  void* handle_;
};

// Binder that binds kGood on every call; the engine uses it as its binding step.
PdfiumBinder stub_binder() {
  return [] { return bind_pdfium_file(kGood); };
}

// Four threads run five operations each: even threads count pages and odd threads render. The stub
// records how many calls are inside it at once. A maximum of 1 shows the calls were serialized,
// and 0 at the end shows every entry was left. The second backend always returns a blocked result.
TEST(PdfiumLock, NoTwoOperationsInsidePdfiumAtOnce) {
  StubCounters counters;
  const auto pdf = testing_support::make_pdf({{100, 50}});
  const EngineBackends backends{stub_binder(), [](auto, const RenderRequest& request, auto, auto) {
                                  return EngineOutcome(std::unexpected(engine_blocked_result(
                                      request, RenderBlocker::PixelEngineFailed, std::nullopt, "no fallback")));
                                }};
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) {
        if (t % 2 == 0) {
          if (!engine_count_pages(pdf, backends.bind)) ++failures;
        } else {
          RenderRequest request;
          request.viewport = viewport_for_max_edge(260);
          if (!engine_render_page(pdf, request, 72, 1 << 20, backends)) ++failures;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(counters.call("stub_pdfium_max_inside"), 1);
  EXPECT_EQ(counters.call("stub_pdfium_inside"), 0);
}

TEST(PdfiumLock, CountWaitsWhileAnotherOperationHoldsPdfium) {
  StubCounters counters;
  const auto pdf = testing_support::make_pdf({{100, 50}});
  std::atomic<bool> counted{false};
  std::thread counter;
  {
    // While `held` lives on this thread, the other thread's count must wait. After 50 ms it has
    // not finished. Leaving the block drops `held`, and the count then completes with the 3 pages
    // the stub reports.
    auto held = bind_pdfium_file(kGood);
    ASSERT_TRUE(held.has_value());
    counter = std::thread([&] {
      auto count = engine_count_pages(pdf, stub_binder());
      EXPECT_EQ(count.value_or(0), 3);
      counted = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(counted.load());
  }
  counter.join();
  EXPECT_TRUE(counted.load());
  EXPECT_EQ(counters.call("stub_pdfium_max_inside"), 1);
}

TEST(PdfiumLock, FailedBindingLeavesTheLockFree) {
  // A failed bind, then two binds in turn on this thread: each would wait forever on a held lock.
  EXPECT_FALSE(bind_pdfium_from(std::vector<fs::path>{kMissing}, supplying(kMissing)).has_value());
  for (int i = 0; i < 2; ++i) {
    // Both binds would hang if the failed bind above had left the lock held.
    auto bound = bind_pdfium_from(std::vector<fs::path>{kMissing, kGood}, failing_supplier("unused"));
    ASSERT_TRUE(bound.has_value());
  }
}

}  // namespace
}  // namespace pdf_render
