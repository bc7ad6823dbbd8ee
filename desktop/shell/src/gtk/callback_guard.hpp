// The one translator for GLib and WebKit callbacks: nothing unwinds into C code.
#pragma once

#include <cstdio>
#include <exception>
#include <utility>

namespace pagora::shell::gtk {

template <class R, class F>
R guard_callback(const char* where, R fallback, F&& body) noexcept {
  try {
    return std::forward<F>(body)();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pagora: %s failed: %s\n", where, e.what());
  } catch (...) {
    std::fprintf(stderr, "pagora: %s failed\n", where);
  }
  return fallback;
}

template <class F>
void guard_callback(const char* where, F&& body) noexcept {
  guard_callback(where, 0, [&] {
    std::forward<F>(body)();
    return 0;
  });
}

}  // namespace pagora::shell::gtk
