// One measured window run: the page reports its first paint, then times round trips.
#pragma once

#include <cstdint>
#include <string>

namespace pagora::bench {

inline constexpr int round_trips = 2000;

// Page script: reports the first paint through `post`, then runs the round trips and
// reports {n, ms}. `post(name, args)` must return a promise.
std::string probe_script(const std::string& post);

// Prints the child's figures: "first_paint_ms", "round_trips_per_s", "rss_kib".
void report(std::int64_t started_ns, std::int64_t painted_ns, double trips_per_s);

std::int64_t monotonic_ns();

int run_shell_window(std::int64_t started_ns);
int run_bare_window(std::int64_t started_ns);

}  // namespace pagora::bench
