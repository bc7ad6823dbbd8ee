// print_pagora against a real CUPS: a private cupsd with a cups-pdf queue as its default.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "child_process.hpp"
#include "driver_fixture.hpp"
#include "test_pdf.hpp"

namespace pagora::desktop::testing_support {
namespace {

// Reports true only when the child both started and exited successfully. A failed spawn or a
// failed wait counts as false rather than failing the test here, so callers decide by wrapping the
// call in ASSERT_TRUE.
bool runs_command(const std::vector<std::string>& argv) {
  auto child = ChildProcess::spawn(argv);
  if (!child) return false;
  auto exit = child->wait();
  return exit && exit->success();
}

// A cups-pdf queue reads its settings from a file named after it in /etc/cups; the file is
// removed with its owner.
class CupsPdfSettings {
 public:
  // Writes the settings when constructed, so the file has to exist before lpadmin creates the
  // queue. Out and AnonDirName both name `out`, so the test watches only that one folder for the
  // printed PDF.
  CupsPdfSettings(std::string queue, const std::filesystem::path& out, const std::filesystem::path& log)
      : path_("/etc/cups/cups-pdf-" + queue + ".conf") {
    write_file(path_, "Out " + out.native() + "\nAnonDirName " + out.native() + "\nLog " + log.native() + "\n");
  }
  // Copying is deleted so that exactly one owner removes the settings file.
  CupsPdfSettings(const CupsPdfSettings&) = delete;
  CupsPdfSettings& operator=(const CupsPdfSettings&) = delete;
  // Members are destroyed in reverse order of declaration, so settings_ is destroyed, and this
  // file removed, before cupsd_ is destroyed.
  ~CupsPdfSettings() { std::filesystem::remove(path_); }

 private:
  std::filesystem::path path_;
};

// Starts a private cupsd with a cups-pdf queue as its default, then restarts the driver so that
// its printing reaches that daemon.
class CupsPrintTest : public DriverTest {
 protected:
  void SetUp() override {
    // Root is needed because the queue's settings go under /etc/cups and cupsd runs from this
    // process; without root or the binaries, the case skips instead of failing.
    if (::geteuid() != 0 || !std::filesystem::exists("/usr/sbin/cupsd") ||
        !std::filesystem::exists("/usr/lib/cups/backend/cups-pdf") || !std::filesystem::exists("/etc/cups")) {
      GTEST_SKIP() << "needs root, cupsd and printer-driver-cups-pdf";
    }
    // The base SetUp runs only after the skip check, and before the directories are made, because
    // they all live under dir().
    DriverTest::SetUp();
    // One directory for each path that cups-files.conf names, plus `out` for cups-pdf and
    // `print-tmp` as the driver's TMPDIR.
    for (const char* sub : {"root", "spool", "cache", "state", "tmp", "log", "out", "print-tmp"}) {
      std::filesystem::create_directories(dir() / sub);
    }
    // Filters run as lp and need to write their temporary files and the output.
    ::chmod((dir() / "tmp").c_str(), 01777);
    ::chmod((dir() / "out").c_str(), 0777);
    ::chmod(dir().c_str(), 0755);
    const std::string d = dir().native();
    // Points every root, spool, cache, state and log path of the daemon into the test directory,
    // so it touches none of the system's own.
    write_file(dir() / "cups-files.conf", "SystemGroup root\nServerRoot " + d + "/root\nRequestRoot " + d +
                                              "/spool\nCacheDir " + d + "/cache\nStateDir " + d +
                                              "/state\nTempDir " + d + "/tmp\nAccessLog " + d +
                                              "/log/access_log\nErrorLog " + d + "/log/error_log\nPageLog " + d +
                                              "/log/page_log\n");
    // Listening on a Unix socket inside the test directory, not on a network port, keeps the
    // daemon private to this run.
    socket_ = dir() / "cups.sock";
    // The Location block allows every client, and the default policy demands no authentication, so
    // lpadmin can work without credentials.
    write_file(dir() / "cupsd.conf", "Listen " + socket_.native() +
                                         "\nWebInterface No\nBrowsing Off\nDefaultAuthType None\n"
                                         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                         "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                         "</Policy>\n");
    // -f keeps cupsd in the foreground, so the ChildProcess owns the daemon itself. -c and -s pass
    // the two config files written above.
    auto cupsd = ChildProcess::spawn({"/usr/sbin/cupsd", "-f", "-c", (dir() / "cupsd.conf").native(), "-s",
                                      (dir() / "cups-files.conf").native()});
    ASSERT_TRUE(cupsd.has_value()) << cupsd.error();
    // Kept in a member so the daemon lives as long as the fixture.
    cupsd_.emplace(std::move(*cupsd));
    // Polls up to 100 times at 100 ms, about ten seconds, because the socket appears only once
    // cupsd is listening.
    for (int i = 0; i < 100 && !std::filesystem::exists(socket_); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(std::filesystem::exists(socket_)) << "cupsd did not start";

    // The process id in the queue name keeps parallel runs apart, since the settings file goes in
    // the shared /etc/cups.
    queue_ = "pagora-test-" + std::to_string(::getpid());
    // Must come before lpadmin, so the queue finds its settings file when it is created.
    settings_.emplace(queue_, dir() / "out", dir() / "log");
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
    // CUPS_SERVER was just set, so lpadmin talks to the private daemon. -E enables the queue, and
    // the device URI and PPD make it a cups-pdf queue.
    ASSERT_TRUE(runs_command({"lpadmin", "-p", queue_, "-E", "-v", "cups-pdf:/" + queue_, "-P",
                              "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"}));
    // Makes the queue the default destination, so a print request that names no queue lands here.
    ASSERT_TRUE(runs_command({"lpadmin", "-d", queue_}));
    // The new driver gets CUPS_SERVER so its print job reaches this daemon, and TMPDIR so the test
    // can see the temporary file disappear.
    restart({{"CUPS_SERVER", socket_.native()}, {"TMPDIR", (dir() / "print-tmp").native()}});
  }

  std::filesystem::path socket_;
  std::string queue_;
  std::optional<ChildProcess> cupsd_;
  std::optional<CupsPdfSettings> settings_;
};

TEST_F(CupsPrintTest, APrintedExportArrivesAsAPdfInTheQueuesFolder) {
  const auto document = dir() / "report.pdf";
  write_file(document, make_test_pdf(4));
  open(document);
  // Asks for four pages, two-up, at standard quality. This is the same request shape that the
  // export commands take.
  const Answer answer = call("print_pagora",
                             R"({"request":{"pages":"1-4","layout":"twoUp","orientation":"portrait",)"
                             R"("pageOrder":"normal","bindingEdge":"none","bindingMarginMm":0,"quality":"standard"}})");
  ASSERT_EQ(answer.error(), "");
  // Only the last member is checked; the answer must end by confirming that printing was
  // requested.
  EXPECT_TRUE(answer.ok_text().ends_with(R"(,"printRequested":true})"));
  // lp has handed the job over, so the temporary file is gone already.
  EXPECT_TRUE(std::filesystem::is_empty(dir() / "print-tmp"));

  // Polls up to 300 times at 100 ms for any .pdf in `out`. If several appear, the last one listed
  // wins.
  std::optional<std::filesystem::path> printed;
  for (int i = 0; i < 300 && !printed; ++i) {
    for (const auto& entry : std::filesystem::directory_iterator(dir() / "out")) {
      if (entry.path().extension() == ".pdf") printed = entry.path();
    }
    if (!printed) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(printed.has_value()) << "no PDF arrived; see " << (dir() / "log/error_log");
  // cups-pdf may still be writing it; wait until its end marker is there.
  std::string bytes;
  // Rereads the file up to 100 times until the end marker shows up, so a partly written file does
  // not fail the header check.
  for (int i = 0; i < 100; ++i) {
    bytes = read_file(*printed);
    if (bytes.find("%%EOF") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(bytes.starts_with("%PDF-"));
  EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
}

}  // namespace
}  // namespace pagora::desktop::testing_support
