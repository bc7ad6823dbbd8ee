// pagora_shell_bench: runs the shell window and the bare window in turn, each in a fresh
// process, and prints their figures side by side with the ratio shell / bare.
#include "bench_window.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using Figures = std::map<std::string, double>;

// Runs this program as `--child KIND` and reads its figure lines.
Figures run_child(const char* self, const char* kind) {
  // The parent's monotonic time goes on the command line, so the child's figures count from before
  // the process spawned.
  const std::string command = std::string("'") + self + "' --child " + kind + " " +
                              std::to_string(pagora::bench::monotonic_ns());
  Figures figures;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return figures;
  char name[64];
  double value;
  while (std::fscanf(pipe, "%63s %lf", name, &value) == 2) figures[name] = value;
  pclose(pipe);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
    const std::int64_t started = std::strtoll(argv[3], nullptr, 10);
    // Any kind other than "shell" runs the bare window.
    return std::strcmp(argv[2], "shell") == 0 ? pagora::bench::run_shell_window(started)
                                              : pagora::bench::run_bare_window(started);
  }
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    std::fputs("pagora_shell_bench: needs a display (xvfb-run -a pagora_shell_bench)\n", stderr);
    return 1;
  }
  // With no argument the run count is 3; a non-numeric argument gives 0 runs and a table of zeros.
  const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  const char* names[] = {"first_paint_ms", "round_trips_per_s", "rss_kib"};
  std::map<std::string, std::vector<double>> shell, bare;
  for (int i = 0; i < runs; ++i) {
    // Shell and bare alternate within each run, so slow drift on the machine affects both.
    for (auto& [kind, into] : {std::pair{"shell", &shell}, std::pair{"bare", &bare}}) {
      for (const auto& [name, value] : run_child(argv[0], kind)) (*into)[name].push_back(value);
    }
  }
  std::printf("%-20s %12s %12s %8s   (median of %d runs; %d round trips each)\n", "figure", "shell", "bare",
              "ratio", runs, pagora::bench::round_trips);
  for (const char* name : names) {
    // Takes the upper middle for even counts, and 0 when a figure never arrived.
    auto median = [](std::vector<double> v) {
      if (v.empty()) return 0.0;
      std::sort(v.begin(), v.end());
      return v[v.size() / 2];
    };
    const double s = median(shell[name]), b = median(bare[name]);
    // The ratio prints 0 when the bare median is 0, avoiding a division by zero.
    std::printf("%-20s %12.1f %12.1f %8.2f\n", name, s, b, b != 0 ? s / b : 0.0);
  }
  return 0;
}
