// Prints the time per call and the bytes per second of the request reader, the plan writer
// and parse_value, for a book-sized request (352 pages) and its two-up plan.
#include <chrono>
#include <cstdio>
#include <string>

#include "pagora/json/value.hpp"
#include "pagora/plan_json.hpp"

namespace {

// The same shape as a planner request, fixed to twoUp, landscape and saddleStitch; 352 pages give
// indices 0 to 351.
std::string book_request(std::size_t pages) {
  std::string text = "{\"pageIndices\":[";
  for (std::size_t i = 0; i < pages; ++i) {
    if (i > 0) text += ',';
    text += std::to_string(i);
  }
  text +=
      "],\"layout\":\"twoUp\",\"orientation\":\"landscape\",\"pageOrder\":\"saddleStitch\","
      "\"signaturePageCount\":16,\"bindingEdge\":\"left\",\"bindingMarginMm\":5,\"prepress\":{\"bleedMm\":0,"
      "\"cropMarks\":false,\"registrationMarks\":false,\"colorBars\":false,\"foldMarks\":false,"
      "\"creepCompensationMaxMicrons\":0}}";
  return text;
}

// Builds a plan directly, without the planner, with two consecutive source pages per sheet; 352
// pages give 176 sheets, from (0,1) to (350,351).
pagora::PagoraPlan book_plan(std::size_t pages) {
  pagora::PagoraPlan plan;
  plan.intent = pagora::PagoraIntent::SaddleStitch;
  plan.source_page_count = pages;
  plan.placed_source_page_count = pages;
  for (std::size_t i = 0; i < pages; i += 2) {
    plan.sheets.push_back({{2, 1}, {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1)}});
  }
  plan.diagnostics.push_back({pagora::PagoraDiagnosticCode::BindingMarginApplied,
                              pagora::PagoraDiagnosticSeverity::Info, pages, 0});
  return plan;
}

template <class Body>
void measure(const char* name, std::size_t bytes, Body&& body) {
  // Fifty untimed warm-up calls run first. Then the clock is read once per batch of 100, so rounds
  // is always a multiple of 100 and the run ends at the first batch boundary past 500 ms.
  constexpr int kWarmup = 50;
  for (int i = 0; i < kWarmup; ++i) body();
  int rounds = 0;
  const auto start = std::chrono::steady_clock::now();
  auto now = start;
  do {
    for (int i = 0; i < 100; ++i) body();
    rounds += 100;
    now = std::chrono::steady_clock::now();
  } while (now - start < std::chrono::milliseconds(500));
  const double seconds = std::chrono::duration<double>(now - start).count();
  // E.g. 50,000 rounds in 0.5 s give 10 us per call; MB/s multiplies the input bytes by rounds per
  // second.
  const double micros = seconds * 1e6 / rounds;
  std::printf("%-28s %9.2f us/call %8.1f MB/s  (%zu bytes)\n", name, micros, bytes * rounds / seconds / 1e6, bytes);
}

}  // namespace

int main() {
  const std::string request = book_request(352);
  const pagora::PagoraPlan plan = book_plan(352);
  const std::string plan_text = pagora::write_plan_json(plan);
  std::size_t sink = 0;

  measure("parse_pagora_plan_request", request.size(), [&] {
    auto read = pagora::parse_pagora_plan_request(request);
    sink += read ? read->page_indices.size() : 0;
  });
  measure("write_plan_json", plan_text.size(), [&] { sink += pagora::write_plan_json(plan).size(); });
  measure("parse_value (plan text)", plan_text.size(), [&] {
    auto value = pagora::json::parse_value(plan_text);
    sink += value ? 1 : 0;
  });
  // The value is parsed once into the capture, so only to_json is timed; the dereference requires
  // plan_text to parse.
  measure("to_json (plan value)", plan_text.size(), [&, value = *pagora::json::parse_value(plan_text)] {
    sink += pagora::json::to_json(value).size();
  });
  // Printing the sum keeps every measured result in use.
  std::printf("(checksum %zu)\n", sink);
}
