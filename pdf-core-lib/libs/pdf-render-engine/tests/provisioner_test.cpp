/*
 * Tests supply_pdfium_library, which returns an opened library file from an explicit path, from a
 * verified cache entry, or from an HTTPS download served by a local test server. A download is
 * checked against a size cap and the archive's SHA-256. Only the named entry is then extracted,
 * its digest is checked, and it is written into cache folders of mode 0700; after any failure that
 * folder holds nothing. A cached file is checked for its digest and write bits, and the descriptor
 * that was checked is handed out. Settings tests cover the defaults and the environment overrides.
 */
#include "provisioner/provisioner.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "provisioner/sha256.hpp"
#include "provisioner_test_support.hpp"

namespace pdf_render {
namespace {

using testing::file_entry;
using testing::folder_entry;
using testing::link_entry;
using testing::TarEntry;
using testing::TempFolder;

// Its digest is pinned as library_sha256 in offline_settings, so only these exact bytes pass the
// library check.
const std::string kFakeLibrary = "\x7f" "ELF fake PDFium library for tests";

// Hashes the string's raw bytes. It is used both to pin digests and to predict the digests quoted
// in failure texts.
std::string sha_of(const std::string& text) {
  return sha256_hex(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Sorted entry names. A folder that does not exist yields an empty list because errors are
// ignored, which lets tests assert that a cache folder never created is empty.
std::vector<std::string> folder_names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Permission, setuid, setgid and sticky bits. If stat fails, the zeroed struct gives 0.
unsigned mode_of(const std::filesystem::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// Settings for a cache under `scratch` that no server answers (port 1 refuses connections).
ProvisionerSettings offline_settings(const std::filesystem::path& scratch) {
  ProvisionerSettings settings = provisioner_settings_from_environment();
  settings.explicit_library.reset();
  settings.cache_dir = scratch / "cache";
  settings.archive_url = "https://127.0.0.1:1/pdfium.tgz";
  settings.archive_entry = "lib/libpdfium.so";
  // With kFakeLibrary's digest pinned, a cache already holding those bytes is accepted without any
  // download being tried.
  settings.library_sha256 = sha_of(kFakeLibrary);
  settings.connect_timeout = std::chrono::seconds(5);
  settings.total_timeout = std::chrono::seconds(20);
  return settings;
}

std::filesystem::path cached_library(const ProvisionerSettings& settings) {
  // The exact path the provisioner stores the library at, and the one it returns on success.
  return settings.cache_dir / settings.build_folder / settings.library_file;
}

// Plants a cache file with a chosen content and mode so cache tests run with no server.
void place_cached_library(const ProvisionerSettings& settings, const std::string& content, unsigned mode) {
  std::filesystem::create_directories(cached_library(settings).parent_path());
  testing::write_file(cached_library(settings), content);
  ::chmod(cached_library(settings).c_str(), mode);
}

// The certificate is made once per suite in its own temp folder and freed in TearDownTestSuite.
// Each test gets a fresh scratch folder and may start one server.
class ProvisionerServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    certificate_folder_ = new TempFolder;
    auto made = testing::make_test_certificate(certificate_folder_->path());
    ASSERT_TRUE(made) << made.error();
    certificate_ = new testing::TestCertificate(*made);
  }
  static void TearDownTestSuite() {
    delete certificate_;
    delete certificate_folder_;
  }

  // Serves `archive` as pdfium.tgz and points the settings at it.
  ProvisionerSettings serve(const std::vector<std::uint8_t>& archive) {
    // The server answers only pdfium.tgz. The settings pin that archive's exact digest, use its
    // exact size as the cap, and trust the test certificate, so a download passes by default and a
    // case can alter one field to fail one check.
    auto started = testing::TestHttpsServer::start(*certificate_, {{"pdfium.tgz", {archive.begin(), archive.end()}}});
    EXPECT_TRUE(started) << started.error();
    server_ = std::move(*started);
    ProvisionerSettings settings = offline_settings(scratch_.path());
    settings.archive_url = server_->url("pdfium.tgz");
    settings.archive_sha256 = sha256_hex(archive);
    settings.archive_size_cap = archive.size();
    settings.ca_file = certificate_->cert;
    return settings;
  }

  TempFolder scratch_;
  std::unique_ptr<testing::TestHttpsServer> server_;
  static inline TempFolder* certificate_folder_ = nullptr;
  static inline testing::TestCertificate* certificate_ = nullptr;
};

TEST_F(ProvisionerServerTest, DownloadsVerifiesAndCachesTheLibrary) {
  const auto settings = serve(testing::make_tar_gz({folder_entry("lib"), file_entry("lib/libpdfium.so", kFakeLibrary)}));
  auto supplied = supply_pdfium_library(settings);
  ASSERT_TRUE(supplied) << supplied.error();
  EXPECT_EQ(supplied->path(), cached_library(settings));
  EXPECT_EQ(testing::read_file(supplied->path()), kFakeLibrary);
  // The library is 0644 inside folders of mode 0700, and the folder holds nothing else, so no
  // temporary file is left beside it.
  EXPECT_EQ(mode_of(supplied->path()), 0644u);
  EXPECT_EQ(mode_of(settings.cache_dir), 0700u);
  EXPECT_EQ(mode_of(supplied->path().parent_path()), 0700u);
  EXPECT_EQ(folder_names(supplied->path().parent_path()), std::vector<std::string>{"libpdfium.so"});

  // Later calls use the cache and never go to the network.
  auto again = supply_pdfium_library(settings);
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(again->path(), cached_library(settings));
  EXPECT_EQ(server_->requests_served(), 1);
}

// One parameterised case: an archive, or raw_body in its place, one settings tweak, and substrings
// the error must contain.
struct FailedDownloadCase {
  const char* name;
  std::vector<TarEntry> entries;
  std::function<void(ProvisionerSettings&)> adjust;
  std::vector<std::string> expected_parts;  // all must occur in the failure text
  std::optional<std::string> raw_body = std::nullopt;  // served instead of the entries' archive
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const FailedDownloadCase& c, std::ostream* os) { *os << c.name; }

class ProvisionerFailedDownloadTest : public ProvisionerServerTest,
                                      public ::testing::WithParamInterface<FailedDownloadCase> {};

TEST_P(ProvisionerFailedDownloadTest, FailsAndLeavesNoLibraryInTheCache) {
  const auto& param = GetParam();
  ProvisionerSettings settings =
      serve(param.raw_body ? std::vector<std::uint8_t>(param.raw_body->begin(), param.raw_body->end())
                           : testing::make_tar_gz(param.entries));
  param.adjust(settings);
  auto supplied = supply_pdfium_library(settings);
  // The message is evaluated only when the assertion fails, that is when supplied holds a value,
  // so ->path() is valid there.
  ASSERT_FALSE(supplied) << "supplied " << supplied->path().string();
  for (const auto& part : param.expected_parts) EXPECT_NE(supplied.error().find(part), std::string::npos) << supplied.error();
  // Whatever failed, no library or partial file is left where the library would go.
  EXPECT_TRUE(folder_names(cached_library(settings).parent_path()).empty());
}

const std::vector<TarEntry> kGoodEntries{file_entry("lib/libpdfium.so", kFakeLibrary)};

// Failures in fetching carry "Download failed: " and those in reading the archive carry "Archive
// extraction failed: ". LargerThanTheCap sets the cap one byte below the archive's size.
// ConnectionRefused and PlainHttpRefused aim at port 1. EntryIsALink serves a symlink under the
// expected name, which must be refused as not a regular file. NotAnArchive serves raw text in
// place of a gzip.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProvisionerFailedDownloadTest,
    ::testing::Values(
        FailedDownloadCase{"ArchiveDigestMismatch", kGoodEntries,
                           [](ProvisionerSettings& s) { s.archive_sha256 = std::string(64, '0'); },
                           {"Download failed: ", "archive SHA-256", "does not match the pinned " + std::string(64, '0')}},
        FailedDownloadCase{"Http404", kGoodEntries,
                           [](ProvisionerSettings& s) { s.archive_url += ".missing"; },
                           {"Download failed: ", "pdfium.tgz.missing", "HTTP status 404"}},
        FailedDownloadCase{"UntrustedCertificate", kGoodEntries,
                           [](ProvisionerSettings& s) { s.ca_file.reset(); },
                           {"Download failed: ", "SSL"}},
        FailedDownloadCase{"LargerThanTheCap", kGoodEntries,
                           [](ProvisionerSettings& s) { s.archive_size_cap -= 1; },
                           {"Download failed: ", "larger than the cap"}},
        FailedDownloadCase{"ConnectionRefused", kGoodEntries,
                           [](ProvisionerSettings& s) { s.archive_url = "https://127.0.0.1:1/pdfium.tgz"; },
                           {"Download failed: https://127.0.0.1:1/pdfium.tgz: "}},
        FailedDownloadCase{"PlainHttpRefused", kGoodEntries,
                           [](ProvisionerSettings& s) { s.archive_url = "http://127.0.0.1:1/pdfium.tgz"; },
                           {"Download failed: "}},
        FailedDownloadCase{"EntryMissing", {file_entry("bin/pdfium.dll", kFakeLibrary)},
                           [](ProvisionerSettings&) {},
                           {"Archive extraction failed: entry 'lib/libpdfium.so' is not in the archive"}},
        FailedDownloadCase{"EntryIsALink", {link_entry("lib/libpdfium.so", "/etc/passwd")},
                           [](ProvisionerSettings&) {},
                           {"Archive extraction failed: entry 'lib/libpdfium.so' is not a regular file"}},
        FailedDownloadCase{"LibraryDigestMismatch", {file_entry("lib/libpdfium.so", "something else")},
                           [](ProvisionerSettings&) {},
                           {"Archive extraction failed: entry 'lib/libpdfium.so' has SHA-256 " + sha_of("something else")}},
        FailedDownloadCase{"EmptyArchive", {},
                           [](ProvisionerSettings&) {},
                           {"Archive extraction failed: entry 'lib/libpdfium.so' is not in the archive"}},
        FailedDownloadCase{"NotAnArchive", {},
                           [](ProvisionerSettings&) {},
                           {"Archive extraction failed: "},
                           "plain text, no gzip and no tar"}),
    [](const auto& info) { return std::string(info.param.name); });

// Among entries whose paths climb with "..", a top-level libpdfium.so, and a header, only
// "./lib/libpdfium.so" holds the pinned bytes. The checks below show that entry was taken and
// nothing else was written anywhere under scratch.
TEST_F(ProvisionerServerTest, WritesOnlyTheNamedEntryWhateverElseTheArchiveHolds) {
  const auto settings = serve(testing::make_tar_gz({
      file_entry("../escaped.so", "escaped"),
      file_entry("../../escaped-twice.so", "escaped"),
      file_entry("lib/../../libpdfium.so", "escaped"),
      file_entry("libpdfium.so", "top level"),
      file_entry("include/fpdfview.h", "header"),
      file_entry("./lib/libpdfium.so", kFakeLibrary),
  }));
  auto supplied = supply_pdfium_library(settings);
  ASSERT_TRUE(supplied) << supplied.error();
  EXPECT_EQ(testing::read_file(supplied->path()), kFakeLibrary);
  EXPECT_EQ(folder_names(supplied->path().parent_path()), std::vector<std::string>{"libpdfium.so"});
  EXPECT_EQ(folder_names(settings.cache_dir), std::vector<std::string>{settings.build_folder});
  EXPECT_EQ(folder_names(scratch_.path()), std::vector<std::string>{"cache"});
}

// The settings are offline, so a download attempt would fail with "Download failed". Instead the
// error starts with the bind prefix naming the cached path, which shows the check failed without a
// download. The cached file is left as it was.
TEST(ProvisionerCacheTest, CachedFileThatFailsItsChecksIsReportedWithoutDownloading) {
  struct Case {
    const char* name;
    std::string content;
    unsigned mode;
    std::string expected_reason;
  };
  const Case cases[] = {
      {"wrong digest", "tampered", 0644, " has SHA-256 " + sha_of("tampered") + ", not the pinned "},
      {"group-writable", kFakeLibrary, 0664, " is writable by group or others (mode 0664)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder scratch;
    const auto settings = offline_settings(scratch.path());
    place_cached_library(settings, c.content, c.mode);
    auto supplied = supply_pdfium_library(settings);
    ASSERT_FALSE(supplied);
    const std::string path = cached_library(settings).string();
    EXPECT_EQ(supplied.error().rfind("Failed to bind PDFium from '" + path + "': " + path, 0), 0u) << supplied.error();
    EXPECT_NE(supplied.error().find(c.expected_reason), std::string::npos) << supplied.error();
    EXPECT_EQ(testing::read_file(cached_library(settings)), c.content);
  }
}

TEST(ProvisionerCacheTest, ReplacedCacheFileIsHashedAgain) {
  TempFolder scratch;
  const auto settings = offline_settings(scratch.path());
  place_cached_library(settings, kFakeLibrary, 0644);
  ASSERT_TRUE(supply_pdfium_library(settings));
  // Same size, new content: the remembered digest must not vouch for it.
  std::string tampered = kFakeLibrary;
  // Flipping one bit of the last byte keeps the size and changes the digest.
  tampered.back() ^= 1;
  testing::write_file(cached_library(settings), tampered);
  EXPECT_FALSE(supply_pdfium_library(settings));
}

// The first call hashes the cached file and the second reuses the remembered digest. After another
// file is renamed onto the path, pread at offset 0 on both descriptors must still return
// kFakeLibrary, so each descriptor points at the file that was checked.
TEST(ProvisionerCacheTest, HandsOutTheDescriptorItHashed) {
  TempFolder scratch;
  const auto settings = offline_settings(scratch.path());
  place_cached_library(settings, kFakeLibrary, 0644);
  auto hashed = supply_pdfium_library(settings);
  auto remembered = supply_pdfium_library(settings);  // the digest is not computed again
  ASSERT_TRUE(hashed) << hashed.error();
  ASSERT_TRUE(remembered) << remembered.error();

  // Whatever comes to the path afterwards, the descriptors hold the verified bytes.
  const auto other = scratch.path() / "other.so";
  testing::write_file(other, "swapped in after the check");
  std::filesystem::rename(other, cached_library(settings));
  for (const auto* supplied : {&*hashed, &*remembered}) {
    // The buffer is 8 bytes longer than expected, so a longer file would show up as a mismatch.
    std::string bytes(kFakeLibrary.size() + 8, '\0');
    const ssize_t n = ::pread(supplied->fd(), bytes.data(), bytes.size(), 0);
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    EXPECT_EQ(bytes, kFakeLibrary);
  }
}

// An explicit library is accepted without the pinned digest, since its content differs. Once it is
// made 0666, it is refused with the bind prefix naming its path.
TEST(ProvisionerExplicitPathTest, ExistingFileIsUsedAsItIs) {
  TempFolder scratch;
  auto settings = offline_settings(scratch.path());
  settings.explicit_library = scratch.path() / "custom-pdfium.so";
  testing::write_file(*settings.explicit_library, "not the pinned build");
  ::chmod(settings.explicit_library->c_str(), 0644);
  auto supplied = supply_pdfium_library(settings);
  ASSERT_TRUE(supplied) << supplied.error();
  EXPECT_EQ(supplied->path(), *settings.explicit_library);

  ::chmod(settings.explicit_library->c_str(), 0666);
  auto refused = supply_pdfium_library(settings);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().rfind("Failed to bind PDFium from '" + settings.explicit_library->string() + "': ", 0), 0u);
}

// The explicit path does not exist. A warning naming it in quotes goes to stderr, and the cached
// library is returned instead.
TEST(ProvisionerExplicitPathTest, MissingFileWarnsAndFallsBackToTheCache) {
  TempFolder scratch;
  auto settings = offline_settings(scratch.path());
  settings.explicit_library = scratch.path() / "absent.so";
  place_cached_library(settings, kFakeLibrary, 0644);
  ::testing::internal::CaptureStderr();
  auto supplied = supply_pdfium_library(settings);
  const std::string warning = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(supplied) << supplied.error();
  EXPECT_EQ(supplied->path(), cached_library(settings));
  EXPECT_NE(warning.find("'" + settings.explicit_library->string() + "'"), std::string::npos) << warning;
}

// A regular file sits where a folder must be created. The error is exactly the "Cache directory
// error" text naming that file, followed by the OS message.
TEST(ProvisionerCacheTest, CacheFolderThatCannotBeMadeIsACacheError) {
  TempFolder scratch;
  auto settings = offline_settings(scratch.path());
  testing::write_file(scratch.path() / "a-file", "");
  settings.cache_dir = scratch.path() / "a-file" / "cache";
  auto supplied = supply_pdfium_library(settings);
  ASSERT_FALSE(supplied);
  EXPECT_EQ(supplied.error(), "Cache directory error: " + (scratch.path() / "a-file").string() +
                                  ": Not a directory (os error 20)");
}

// Sets or clears environment variables for one scope.
class ScopedEnv {
 public:
  // Saves any previous value, then sets `value` or unsets the variable when `value` is null. The
  // destructor restores the saved value or unsets it. name_ is borrowed, so it must outlive the
  // object; string literals do. Copying is deleted so no two objects restore the same variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// With no overrides, the cache folder sits under XDG_CACHE_HOME, and the pinned build values are
// checked. A relative XDG_CACHE_HOME is ignored in favour of HOME/.cache. FOLVIO_PDFIUM_CACHE_DIR
// and FOLVIO_PDFIUM_LIBRARY override the cache folder and the explicit library.
TEST(ProvisionerSettingsTest, PinnedBuildAndEnvironment) {
  {
    ScopedEnv library("FOLVIO_PDFIUM_LIBRARY", nullptr), cache("FOLVIO_PDFIUM_CACHE_DIR", nullptr);
    ScopedEnv xdg("XDG_CACHE_HOME", "/xdg-cache"), home("HOME", "/home/someone");
    const auto settings = provisioner_settings_from_environment();
    EXPECT_FALSE(settings.explicit_library);
    EXPECT_EQ(settings.cache_dir, "/xdg-cache/folvio-pdfium");
    EXPECT_EQ(settings.build_folder, "chromium-8125");
    EXPECT_EQ(settings.library_file, "libpdfium.so");
    EXPECT_EQ(settings.archive_url,
              "https://github.com/bblanchon/pdfium-binaries/releases/download/chromium%2F8125/pdfium-linux-x64.tgz");
    EXPECT_EQ(settings.archive_size_cap, 3'828'800u);
    EXPECT_EQ(settings.archive_sha256, "e1c3ce6e270cb5e0c20816b379ad9f2c1309972697c505f508de92bf5e7d6659");
    EXPECT_EQ(settings.archive_entry, "lib/libpdfium.so");
    EXPECT_EQ(settings.library_sha256, "1c251efce460d67437a4c76d4be9033ae2f17bf5603f5bff1af10209b94ca723");
    EXPECT_FALSE(settings.ca_file);
  }
  {
    ScopedEnv xdg("XDG_CACHE_HOME", "relative/ignored"), home("HOME", "/home/someone");
    ScopedEnv cache("FOLVIO_PDFIUM_CACHE_DIR", nullptr);
    EXPECT_EQ(provisioner_settings_from_environment().cache_dir, "/home/someone/.cache/folvio-pdfium");
  }
  {
    ScopedEnv cache("FOLVIO_PDFIUM_CACHE_DIR", "/opt/pdfium-cache"), library("FOLVIO_PDFIUM_LIBRARY", "/opt/lib.so");
    const auto settings = provisioner_settings_from_environment();
    EXPECT_EQ(settings.cache_dir, "/opt/pdfium-cache");
    EXPECT_EQ(settings.explicit_library, std::filesystem::path("/opt/lib.so"));
  }
  {
    // A library path containing a \xff byte leaves explicit_library empty.
    ScopedEnv library("FOLVIO_PDFIUM_LIBRARY", "/opt/\xff.so");
    EXPECT_FALSE(provisioner_settings_from_environment().explicit_library);
  }
}

}  // namespace
}  // namespace pdf_render
