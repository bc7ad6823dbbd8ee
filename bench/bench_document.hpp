// The document a benchmark measures: the PDF given on the command line, else the long book of
// the shared test corpus beside the checkout. Each benchmark defines PAGORA_CORPUS_DIR.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace pagora::bench {

inline std::filesystem::path default_bench_document() {
  return std::filesystem::path(PAGORA_CORPUS_DIR) / "freeculture.pdf";
}

// Says on stderr which document the benchmark needs and how to give another.
inline void report_unreadable_document(const std::filesystem::path& path, const char* why) {
  std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), why);
  if (path == default_bench_document()) {
    std::fprintf(stderr,
                 "This benchmark measures freeculture.pdf (352 pages) of the shared test corpus, looked for in "
                 "%s; give the path of another PDF as the first argument.\n",
                 PAGORA_CORPUS_DIR);
  }
}

// The whole file, or nothing once the failure is reported.
inline std::optional<std::vector<std::uint8_t>> read_bench_document(const std::filesystem::path& path) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    report_unreadable_document(path, !in && errno ? std::strerror(errno) : "no bytes");
    return std::nullopt;
  }
  return bytes;
}

}  // namespace pagora::bench
