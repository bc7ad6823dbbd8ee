// Where an export's time goes, counted only while a caller has installed a record (the
// benchmark does); otherwise each step costs one pointer test.
#pragma once

#include <chrono>

namespace pagora::raster {

struct ExportTimings {
  double render_s = 0;      // render_session_page, the engine's PNG encoding included
  double png_decode_s = 0;  // PNG to RGB
  double deflate_s = 0;     // image compression
  double write_s = 0;       // writes to the file, flush to the device, putting it in place
};

// Installs `timings` for the calling thread until destroyed.
class ScopedExportTimings {
 public:
  explicit ScopedExportTimings(ExportTimings& timings);
  ~ScopedExportTimings();
  ScopedExportTimings(const ScopedExportTimings&) = delete;
  ScopedExportTimings& operator=(const ScopedExportTimings&) = delete;

 private:
  ExportTimings* previous_;
};

// Adds the time until destruction to one field of the installed record, if any.
class TimedStep {
 public:
  explicit TimedStep(double ExportTimings::*field);
  ~TimedStep();
  TimedStep(const TimedStep&) = delete;
  TimedStep& operator=(const TimedStep&) = delete;

 private:
  double* counter_ = nullptr;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace pagora::raster
