// desktop_commands_bench [pdf] [--reading-pages N]: milliseconds per render_thumbnail and per
// render_reading_page (data URL included), and the time of export_pagora_dialog for the whole
// document, all through the headless driver. Default document: freeculture.pdf.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_document.hpp"
#include "pagora/json/value.hpp"
#include "pagora/json/writer.hpp"

// Handed to posix_spawn so the driver inherits this process's environment.
extern char** environ;

namespace {

// Runs PAGORA_HOST_DRIVER as a child whose stdin and stdout are pipes, and exchanges one
// newline-terminated line per request.
class Driver {
 public:
  Driver() {
    int in[2];
    int out[2];
    // With O_CLOEXEC, the pipe ends do not survive exec in the child; only the dup2 copies on
    // descriptors 0 and 1 do, because dup2 does not carry the close-on-exec flag.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::string program = PAGORA_HOST_DRIVER;
    char* argv[] = {program.data(), nullptr};
    if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) std::exit(1);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // The parent has closed the child's ends, so it keeps only the write end of `in` and the read
    // end of `out`, each wrapped in a stdio stream.
    to_ = ::fdopen(in[1], "w");
    from_ = ::fdopen(out[0], "r");
  }
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;
  // Closing to_ first gives the driver end of input on its stdin, and waitpid then reaps it.
  ~Driver() {
    std::fclose(to_);
    std::fclose(from_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }

  // Sends one request; returns the answer line.
  std::string call(const std::string& request) {
    std::fputs(request.c_str(), to_);
    std::fputc('\n', to_);
    std::fflush(to_);
    std::string line;
    // Reads byte by byte up to the newline, so each answer must fit on one line; at EOF it returns
    // whatever was read, which may be empty.
    for (int ch = std::fgetc(from_); ch != EOF && ch != '\n'; ch = std::fgetc(from_)) line.push_back(static_cast<char>(ch));
    return line;
  }

 private:
  pid_t pid_ = -1;
  std::FILE* to_ = nullptr;
  std::FILE* from_ = nullptr;
};

// Produces a JSON string literal, with quotes and escapes, for splicing a path into a request.
std::string quoted(const std::string& text) {
  pagora::json::Writer out;
  out.string(text);
  return out.take();
}

// A substring test with no parsing: any "ok": anywhere in the line counts as success.
bool answered_ok(const std::string& line) { return line.find("\"ok\":") != std::string::npos; }

double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Series {
  std::vector<double> ms;
  std::uint64_t answer_bytes = 0;
  int failures = 0;
};

// Takes the Series by value, so sorting leaves the caller's copy alone; for an even count the
// median is the upper middle sample, e.g. index 2 of 4.
void report(const char* name, Series series) {
  if (series.ms.empty()) return;
  std::sort(series.ms.begin(), series.ms.end());
  double total = 0;
  for (double v : series.ms) total += v;
  std::printf("%-20s pages %4zu  mean %8.2f ms  median %8.2f ms  max %8.2f ms  answer %7.1f KiB/page  failed %d\n",
              name, series.ms.size(), total / series.ms.size(), series.ms[series.ms.size() / 2], series.ms.back(),
              series.answer_bytes / 1024.0 / series.ms.size(), series.failures);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path pdf = pagora::bench::default_bench_document();
  std::uint64_t reading_pages = 60;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // --reading-pages takes the next argument; every other argument replaces the PDF path, so the
    // last one wins.
    if (arg == "--reading-pages" && i + 1 < argc) {
      reading_pages = std::stoull(argv[++i]);
    } else {
      pdf = arg;
    }
  }
  // The whole file is read only to check that it is readable, and the bytes are thrown away.
  if (!pagora::bench::read_bench_document(pdf)) return 1;
  Driver driver;
  auto start = std::chrono::steady_clock::now();
  const std::string opened =
      driver.call(R"({"command":"open_pdf_dialog","dialogs":[)" + quoted(pdf.native()) + "]}");
  const double open_ms = ms_since(start);
  auto answer = pagora::json::parse_value(opened);
  const pagora::json::Value* count = nullptr;
  if (answer) {
    if (const auto* top = answer->as_object(); top && top->contains("ok")) {
      if (const auto* ok = top->at("ok").as_object(); ok && ok->contains("pageCount")) count = &ok->at("pageCount");
    }
  }
  // count stays null unless the reply parses and holds ok.pageCount; in every other case the raw
  // reply is printed and the run stops.
  if (count == nullptr) {
    std::fprintf(stderr, "cannot open %s: %s\n", pdf.c_str(), opened.c_str());
    return 1;
  }
  // std::get throws if pageCount was not stored as a uint64_t.
  const auto pages = std::get<std::uint64_t>(count->as_number()->value);
  std::printf("document %s: %llu pages, open_pdf_dialog %.1f ms\n", pdf.filename().c_str(),
              static_cast<unsigned long long>(pages), open_ms);

  Series thumbnails;
  // Every page is rendered as a thumbnail once, and each time includes the pipe round trip.
  for (std::uint64_t page = 0; page < pages; ++page) {
    start = std::chrono::steady_clock::now();
    const std::string line =
        driver.call(R"({"command":"render_thumbnail","args":{"pageIndex":)" + std::to_string(page) + "}}");
    thumbnails.ms.push_back(ms_since(start));
    thumbnails.answer_bytes += line.size();
    if (!answered_ok(line)) ++thumbnails.failures;
  }
  report("render_thumbnail", thumbnails);

  Series reading;
  // Spreads the samples across the document: 352 pages and 60 reading pages give step 5, so pages
  // 0, 5, …, 295 are visited (60 pages); a document shorter than the limit gives step 1.
  const std::uint64_t step = std::max<std::uint64_t>(1, pages / std::max<std::uint64_t>(1, reading_pages));
  for (std::uint64_t page = 0; page < pages && reading.ms.size() < reading_pages; page += step) {
    start = std::chrono::steady_clock::now();
    const std::string line =
        driver.call(R"({"command":"render_reading_page","args":{"pageIndex":)" + std::to_string(page) + "}}");
    reading.ms.push_back(ms_since(start));
    reading.answer_bytes += line.size();
    if (!answered_ok(line)) ++reading.failures;
  }
  report("render_reading_page", reading);

  // Putting the pid in the name keeps concurrent runs from sharing one output file.
  const auto target = std::filesystem::temp_directory_path() / ("pagora-bench-" + std::to_string(::getpid()) + ".pdf");
  for (const char* layout : {"twoUp"}) {
    start = std::chrono::steady_clock::now();
    // The page range is one-based, "1-N" over the whole document.
    const std::string line = driver.call(
        R"({"command":"export_pagora_dialog","args":{"request":{"pages":"1-)" + std::to_string(pages) +
        R"(","layout":")" + layout +
        R"(","orientation":"portrait","pageOrder":"normal","bindingEdge":"none","bindingMarginMm":0,"quality":"standard"}},"dialogs":[)" +
        quoted(target.native()) + "]}");
    const double export_ms = ms_since(start);
    std::error_code ignored;
    // The error_code overload does not throw when the export left no file.
    const auto size = std::filesystem::file_size(target, ignored);
    std::printf("export_pagora_dialog %s standard: %.0f ms for %llu pages (%.1f ms/page), %.1f MiB%s\n", layout,
                export_ms, static_cast<unsigned long long>(pages), export_ms / pages, size / 1048576.0,
                answered_ok(line) ? "" : (" FAILED: " + line).c_str());
    std::filesystem::remove(target, ignored);
  }
  return 0;
}
