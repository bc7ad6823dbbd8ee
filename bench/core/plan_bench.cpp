// Prints requests planned per second and request megabytes parsed per second, through
// the whole envelope (read, plan, write) and through the planner alone, for selections
// of 10, 1,000 and 65,535 pages in each page order.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "pagora/imposition.hpp"
#include "pagora/plan_envelope.hpp"
#include "pagora/plan_json.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Builds a request selecting pages 0 to pages-1, e.g. pages 3 gives "pageIndices":[0,1,2],
// followed by fixed options in which only the page order word changes; every prepress option is
// off or zero.
std::string request_json(std::size_t pages, pagora::PagoraPageOrder order) {
  std::string text = R"({"pageIndices":[)";
  for (std::size_t i = 0; i < pages; ++i) {
    if (i) text += ',';
    text += std::to_string(i);
  }
  text += R"(],"layout":"auto","orientation":"portrait","pageOrder":")";
  text += pagora::word(order);
  text += R"(","signaturePageCount":16,"bindingEdge":"left","bindingMarginMm":5,"prepress":)"
          R"({"bleedMm":0,"cropMarks":false,"registrationMarks":false,"colorBars":false,)"
          R"("foldMarks":false,"creepCompensationMaxMicrons":0}})";
  return text;
}

// Runs `work` until at least `budget` has passed; returns calls per second.
template <class Work>
double per_second(Work&& work, std::chrono::milliseconds budget = std::chrono::milliseconds(400)) {
  // The do-while makes at least one call even with a zero budget, and the rate divides by the
  // measured elapsed time rather than the budget, so the last call's overshoot is counted: 1,000
  // calls in 0.41 s give about 2,439 per second.
  std::size_t calls = 0;
  const auto start = Clock::now();
  auto elapsed = Clock::duration::zero();
  do {
    work();
    ++calls;
    elapsed = Clock::now() - start;
  } while (elapsed < budget);
  return static_cast<double>(calls) / std::chrono::duration<double>(elapsed).count();
}

// Each timed call adds a result size here, so the calls have a visible effect; main returns 1 if
// it is still zero at the end.
std::size_t sink = 0;

}  // namespace

int main() {
  using pagora::PagoraPageOrder;
  std::printf("%-13s %7s %10s %14s %14s %14s %14s\n", "order", "pages", "request B", "envelope/s",
              "request MB/s", "envelope MB/s", "planner/s");
  // Three sizes times four page orders make twelve printed rows.
  for (std::size_t pages : {10u, 1000u, 65535u}) {
    for (auto order : {PagoraPageOrder::Normal, PagoraPageOrder::OddEven, PagoraPageOrder::SaddleStitch,
                       PagoraPageOrder::SideStitch}) {
      const std::string request = request_json(pages, order);
      // A single untimed call checks that the request succeeds; any reply not starting with
      // {"plan":{ is printed, cut to 200 characters, and ends the run with status 1 before any
      // timing.
      const std::string envelope = pagora::plan_json_envelope(request);
      if (!envelope.starts_with(R"({"plan":{)")) {
        std::fprintf(stderr, "request failed: %.200s\n", envelope.c_str());
        return 1;
      }
      const double envelopes = per_second([&] { sink += pagora::plan_json_envelope(request).size(); });

      // The request is parsed once outside the timed loop, so the planner column excludes JSON
      // reading and writing.
      const auto parsed = pagora::parse_pagora_plan_request(request);
      const double plans = per_second([&] { sink += pagora::plan_imposition(*parsed)->sheets.size(); });

      // Request MB/s is envelopes per second times the request's byte length; envelope MB/s uses
      // the reply's length instead.
      std::printf("%-13s %7zu %10zu %14.0f %14.1f %14.1f %14.0f\n", std::string(pagora::word(order)).c_str(), pages,
                  request.size(), envelopes, envelopes * static_cast<double>(request.size()) / 1e6,
                  envelopes * static_cast<double>(envelope.size()) / 1e6, plans);
    }
  }
  return sink == 0 ? 1 : 0;
}
