// The window layer over GTK 3 and WebKitGTK: builder, managed state, command bridge,
// permission check, asset serving and event loop.
#pragma once

#include "pagora/shell/app_context.hpp"
#include "pagora/shell/command_handler.hpp"
#include "pagora/shell/state_registry.hpp"

#include <expected>
#include <functional>
#include <memory>
#include <string>

typedef struct _GtkWindow GtkWindow;

namespace pagora::shell {

// Makes the command handler once the window exists; `parent` is the window dialogs belong to.
using HandlerFactory = std::function<std::unique_ptr<CommandHandler>(StateRegistry& states, GtkWindow* parent)>;

class App {
 public:
  App(App&&) noexcept;
  App& operator=(App&&) noexcept;
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  ~App();

  // Runs the event loop on this thread until the window has closed.
  void run();

 private:
  friend class AppBuilder;
  struct Impl;
  explicit App(std::unique_ptr<Impl> impl) noexcept;
  std::unique_ptr<Impl> impl_;
};

class AppBuilder {
 public:
  AppBuilder();

  // Once per type; a second value of the same type is refused with false.
  template <class T>
  bool manage(std::unique_ptr<T> state) {
    return states_.manage(std::move(state));
  }
  // Replaces the default handler, which answers every call as not found.
  AppBuilder& invoke_handler(HandlerFactory factory);
  // Lets a WebDriver session control the window's web view.
  AppBuilder& allow_automation(bool allowed);
  // A further document-start script for the own page's top frame.
  AppBuilder& user_script(std::string source);

  // Creates the window declared by `context` and loads its page; main thread only.
  std::expected<App, std::string> build(AppContext context) &&;

 private:
  StateRegistry states_;
  HandlerFactory factory_;
  bool automation_ = false;
  std::vector<std::string> user_scripts_;
};

}  // namespace pagora::shell
