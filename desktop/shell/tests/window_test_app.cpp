// The window layer with a scripted command handler and the stand-in page, so the window
// tests can drive the bridge without the desktop host's commands.
#include "pagora/shell/desktop_app.hpp"
#include "pagora/shell/launch_options.hpp"
#include "pagora/shell/startup_thread.hpp"

#include <glib.h>

#include <cstdio>
#include <span>

namespace pagora::shell {
EmbeddedAssetTable make_fixture_asset_table();
}

namespace {

using namespace pagora::shell;

// echo: resolves with its arguments; fail: rejects with args.text; dialog: runs a nested
// main loop for 300 ms as a modal dialog does; log: the calls seen so far.
class ScriptedHandler final : public CommandHandler {
 public:
  bool dispatch(std::string_view name, const pagora::json::Value& args, CallResponder& r) noexcept override {
    log_.push_back("begin " + std::string(name));
    bool known = true;
    if (name == "document_state") {
      r.resolve(R"({"status":"empty","name":null,"path":null})");
    } else if (name == "echo") {
      r.resolve(pagora::json::to_json(args));
    } else if (name == "fail") {
      const auto* object = args.as_object();
      const auto it = object != nullptr ? object->find("text") : decltype(object->end()){};
      r.reject(object != nullptr && it != object->end() && it->second.as_string() ? *it->second.as_string()
                                                                                 : "no text");
    } else if (name == "dialog") {
      const gint64 until = g_get_monotonic_time() + 300000;
      while (g_get_monotonic_time() < until) g_main_context_iteration(nullptr, FALSE);
      r.resolve("null");
    } else if (name == "log") {
      std::string json = "[";
      for (std::size_t i = 0; i < log_.size(); ++i) json += (i ? ",\"" : "\"") + log_[i] + "\"";
      r.resolve(json + "]");
    } else {
      known = false;
    }
    log_.push_back((known ? "end " : "unknown ") + std::string(name));
    return known;
  }
  std::string not_found_error(std::string_view name) const override {
    return "pagora-command-not-found: `" + std::string(name) + "`";
  }

 private:
  std::vector<std::string> log_;
};

}  // namespace

int main(int argc, char** argv) {
  auto options = parse_launch_options(std::span<char* const>(argv, static_cast<std::size_t>(argc)));
  if (!options) return 2;
  apply_launch_environment(*options);
  AppBuilder builder;
  builder.invoke_handler([](StateRegistry&, GtkWindow*) { return std::make_unique<ScriptedHandler>(); });
  builder.allow_automation(options->automation);
  auto context = obtain_app_context(make_fixture_asset_table());
  if (!context) return 101;
  auto app = std::move(builder).build(std::move(*context));
  if (!app) {
    std::fprintf(stderr, "error while running pagora desktop app: %s\n", app.error().c_str());
    return 101;
  }
  app->run();
  return 0;
}
