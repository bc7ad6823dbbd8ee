// The program's window layer with the embedded front end and a handler that only measures.
#include "bench_window.hpp"

#include "pagora/shell/desktop_app.hpp"
#include "pagora/shell/startup_thread.hpp"

#include <gtk/gtk.h>

#include <cstdio>

namespace pagora::bench {
namespace {

using namespace pagora::shell;

// Answers the probe script's three calls and refuses every other name, so no front-end command
// does any work during the run.
class MeasuringHandler final : public CommandHandler {
 public:
  explicit MeasuringHandler(std::int64_t started_ns) : started_ns_(started_ns) {}

  bool dispatch(std::string_view name, const json::Value& args, CallResponder& r) noexcept override {
    if (name == "bench_painted") {
      painted_ns_ = monotonic_ns();
    } else if (name == "bench_done") {
      // The probe script sends {n, ms}. Each number may arrive as the unsigned, signed or double
      // alternative, and the visitor turns any of them into a double.
      const auto& object = *args.as_object();
      const auto number = [](const json::Value& v) {
        return std::visit([](auto x) { return static_cast<double>(x); }, v.as_number()->value);
      };
      const double n = number(object.at("n")), ms = number(object.at("ms"));
      // With n = 2000 and ms = 500, the rate is 2000 / 0.5 = 4000 trips per second.
      report(started_ns_, painted_ns_, n / (ms / 1000.0));
      // Quitting is queued as a GTK idle callback, so the resolve below still runs before the main
      // loop stops.
      g_idle_add([](gpointer) noexcept -> gboolean { gtk_main_quit(); return G_SOURCE_REMOVE; }, nullptr);
    } else if (name != "bench_ping") {
      return false;  // the front end's own calls: answered as not found
    }
    r.resolve("null");
    return true;
  }
  std::string not_found_error(std::string_view name) const override { return "not found: " + std::string(name); }

 private:
  std::int64_t started_ns_;
  // Stays 0 if bench_done arrives without bench_painted, which makes the printed first_paint_ms
  // negative.
  std::int64_t painted_ns_ = 0;
};

}  // namespace

int run_shell_window(std::int64_t started_ns) {
  AppBuilder builder;
  builder.invoke_handler([started_ns](StateRegistry&, GtkWindow*) { return std::make_unique<MeasuringHandler>(started_ns); });
  builder.user_script(probe_script("(name, args) => window.__PAGORA__.invoke(name, args)"));
  auto context = obtain_app_context(make_embedded_asset_table());
  // Both failure paths return 101, and only a build failure prints its error text.
  if (!context) return 101;
  auto app = std::move(builder).build(std::move(*context));
  if (!app) {
    std::fprintf(stderr, "%s\n", app.error().c_str());
    return 101;
  }
  app->run();
  return 0;
}

}  // namespace pagora::bench
