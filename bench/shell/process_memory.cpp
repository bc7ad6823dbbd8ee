/*
 * Gathers the figures a bench child prints. monotonic_ns reads CLOCK_MONOTONIC as nanoseconds, and
 * report turns a start timestamp, a paint timestamp and a trip rate into three lines on stdout.
 * The memory line adds up the resident size of this process and all its descendants, read from
 * /proc. probe_script builds the page-side JavaScript whose posts supply the paint time and the
 * rate.
 */
#include "bench_window.hpp"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace pagora::bench {
namespace {

// Resident kibibytes of `pid` and every process below it (the web and network processes).
long tree_rss_kib(int root) {
  // Both maps are keyed by pid and filled from each /proc/<pid>/status: `parent` from the PPid
  // line and `rss` from the VmRSS value in kB. A process whose status has no VmRSS line gets no
  // rss entry and adds nothing.
  std::map<int, int> parent;
  std::map<int, long> rss;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream status(entry.path() / "status");
    std::string line;
    int pid = std::stoi(name);
    while (std::getline(status, line)) {
      std::istringstream in(line);
      std::string key;
      in >> key;
      if (key == "PPid:") in >> parent[pid];
      if (key == "VmRSS:") in >> rss[pid];
    }
  }
  long total = 0;
  for (const auto& [pid, kib] : rss) {
    // The walk starts at the process itself and climbs through its parents. A pid whose parent was
    // never read maps to 0 and ends the walk, and so does reaching pid 1. With root 500, a pid 520
    // whose parent 510 has parent 500 is counted.
    for (int p = pid; p > 1; p = parent.count(p) ? parent[p] : 0) {
      if (p == root) {
        total += kib;
        break;
      }
    }
  }
  return total;
}

}  // namespace

std::int64_t monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void report(std::int64_t started_ns, std::int64_t painted_ns, double trips_per_s) {
  // Started at 1000000000 ns and painted at 1250000000 ns, this prints "first_paint_ms 250.0".
  std::printf("first_paint_ms %.1f\n", static_cast<double>(painted_ns - started_ns) / 1e6);
  std::printf("round_trips_per_s %.0f\n", trips_per_s);
  std::printf("rss_kib %ld\n", tree_rss_kib(static_cast<int>(getpid())));
  std::fflush(stdout);
}

// `post` is spliced in as a JavaScript expression. Each ping is awaited before the next one
// starts, so the reported ms covers round_trips calls made one after another, and nothing before
// t0.
std::string probe_script(const std::string& post) {
  return "(() => { const post = " + post + "; const n = " + std::to_string(round_trips) + ";\n"
         "addEventListener('DOMContentLoaded', () => requestAnimationFrame(() => requestAnimationFrame(async () => {\n"
         "  await post('bench_painted', {});\n"
         "  const t0 = performance.now();\n"
         "  for (let i = 0; i < n; ++i) await post('bench_ping', { i });\n"
         "  await post('bench_done', { n, ms: performance.now() - t0 });\n"
         "})));\n})();\n";
}

}  // namespace pagora::bench
