/*
 * Builds the one-window GTK application and runs its main loop. AppBuilder collects a handler
 * factory, the automation switch and extra user scripts. build checks the configuration and opens
 * the display. It then makes the web context with its asset scheme, the script channel, the
 * window, the optional automation, the handler, the bridge and the input gate, in that order, and
 * loads the page. One token from make_bridge_token goes both to the channel's injected script and
 * to the bridge, so the page and the bridge hold the same value for the run.
 */
#include "pagora/shell/desktop_app.hpp"

#include "app_window.hpp"
#include "asset_scheme.hpp"
#include "automation.hpp"
#include "display_backend.hpp"
#include "gobject_ptr.hpp"
#include "input_gate.hpp"
#include "pagora/shell/command_bridge.hpp"
#include "pagora/shell/local_origin.hpp"
#include "script_channel.hpp"

#include <gtk/gtk.h>

#include <optional>

namespace pagora::shell {
namespace {

// Until a handler is installed every call is a name without a command.
class DefaultHandler final : public CommandHandler {
 public:
  // Handles no name: returning false leaves every call as not found, answered with the text below.
  bool dispatch(std::string_view, const json::Value&, CallResponder&) noexcept override { return false; }
  std::string not_found_error(std::string_view name) const override {
    return "pagora-command-not-found: `" + std::string(name) + "`";
  }
};

// Development builds load the root of development_origin and ignore the configured page; otherwise
// the page is appended to local_origin, so a page "index.html" becomes local_origin followed by
// "/index.html".
std::string page_uri(const WindowSettings& window) {
#ifdef PAGORA_DEVELOPMENT_BUILD
  (void)window;
  return std::string(development_origin) + "/";
#else
  return std::string(local_origin) + "/" + std::string(window.page);
#endif
}

}  // namespace

// Members in the order they are needed, so they are released in the reverse order: the
// bridge before the handler, the window before the web context, the assets last.
struct App::Impl {
  AppContext context;
  StateRegistry states;
  gtk::GObjectPtr<WebKitWebContext> web_context;
  gtk::GObjectPtr<WebKitUserContentManager> content;
  std::optional<gtk::ScriptChannel> channel;
  std::optional<gtk::AppWindow> window;
  std::optional<gtk::InputGate> input_gate;
  std::optional<gtk::Automation> automation;
  std::unique_ptr<CommandHandler> handler;
  std::optional<CommandBridge> bridge;
};

App::App(std::unique_ptr<Impl> impl) noexcept : impl_(std::move(impl)) {}
App::App(App&&) noexcept = default;
App& App::operator=(App&&) noexcept = default;
App::~App() = default;

// A window already closed before the loop starts skips gtk_main, and run returns at once.
void App::run() {
  if (!impl_->window->closed()) gtk_main();
}

AppBuilder::AppBuilder()
    : factory_([](StateRegistry&, GtkWindow*) { return std::make_unique<DefaultHandler>(); }) {}

AppBuilder& AppBuilder::invoke_handler(HandlerFactory factory) {
  factory_ = std::move(factory);
  return *this;
}

AppBuilder& AppBuilder::allow_automation(bool allowed) {
  automation_ = allowed;
  return *this;
}

AppBuilder& AppBuilder::user_script(std::string source) {
  user_scripts_.push_back(std::move(source));
  return *this;
}

// The && qualifier means the builder is used up: its factory, states and scripts are moved out.
// Anything other than exactly one window fails before GTK is touched.
std::expected<App, std::string> AppBuilder::build(AppContext context) && {
  if (context.config.windows.size() != 1) return std::unexpected("the configuration must declare one window");
  gtk::prefer_x11_display();
  if (!gtk_init_check(nullptr, nullptr)) {
    return std::unexpected("failed to initialise the window system: " + gtk::no_display_error());
  }

  auto impl = std::make_unique<App::Impl>(std::move(context));
  impl->states = std::move(states_);
  App::Impl& app = *impl;
  const WindowSettings& settings = app.context.config.windows.front();

  app.web_context = gtk::GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new());
  gtk::register_asset_scheme(app.web_context.get(), *app.context.assets);

  app.content = gtk::GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  const std::string token = make_bridge_token();
  app.channel.emplace(app.content.get(), app.context.authority.local_origins(), token, user_scripts_);

  app.window.emplace(settings, app.context.window_icon, app.context.authority, app.web_context.get(),
                     app.content.get(), automation_);
  if (automation_) app.automation.emplace(app.web_context.get(), app.window->view());

  // A null handler fails the build before the bridge, gate or page load exist; impl then releases
  // what was already made.
  app.handler = factory_(app.states, app.window->window());
  if (!app.handler) return std::unexpected("no command handler");
  app.bridge.emplace(app.context.authority, *app.handler, token, std::string(settings.label));
  app.input_gate.emplace(app.window->window());
  // The gate is captured by reference; input_gate is declared before bridge in Impl, so it is
  // destroyed after the bridge and outlives this callback.
  app.bridge->when_hold_ends([&gate = *app.input_gate](auto held) noexcept { gate.hold_ended(held); });
  // The channel keeps a pointer to the bridge, so it is connected only once the bridge exists.
  app.channel->connect(*app.bridge, app.window->view());

  app.window->load(page_uri(settings).c_str());
  if (settings.visible) app.window->show();
  return App(std::move(impl));
}

}  // namespace pagora::shell
