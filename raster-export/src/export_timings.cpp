/*
 * A thread-local pointer holds the installed record. ScopedExportTimings installs it and restores
 * the previous one, so scopes nest. TimedStep adds its elapsed seconds to one field.
 */
#include "export_timings.hpp"

namespace pagora::raster {
namespace {

thread_local ExportTimings* installed = nullptr;

}  // namespace

ScopedExportTimings::ScopedExportTimings(ExportTimings& timings) : previous_(installed) { installed = &timings; }

ScopedExportTimings::~ScopedExportTimings() { installed = previous_; }

TimedStep::TimedStep(double ExportTimings::*field) {
  if (installed == nullptr) return;
  // The field is chosen at construction, so a record installed later misses this step.
  counter_ = &(installed->*field);
  start_ = std::chrono::steady_clock::now();
}

TimedStep::~TimedStep() {
  if (counter_ == nullptr) return;
  *counter_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace pagora::raster
