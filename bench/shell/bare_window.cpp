// The baseline: a bare WebKitGTK window loading a static page from a custom scheme, with a
// script message handler that replies with a string.
#include "bench_window.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <string>

namespace pagora::bench {
namespace {

constexpr const char* page =
    "<!doctype html><html lang=\"zh-CN\"><head><meta charset=\"UTF-8\"><title>bare</title>"
    "<style>body{font-family:sans-serif;background:#eef2f7}</style></head>"
    "<body><main><h1>KorvanePDF排版</h1><p>static page</p></main></body></html>";

// started_ns comes from the parent's launch time; painted_ns is set on each bench_painted message,
// so the last one wins.
struct Bare {
  std::int64_t started_ns;
  std::int64_t painted_ns = 0;
};

// Every request on the scheme gets the same page whatever its path. The stream reads the static
// literal directly with no free function, and the length given matches strlen.
void serve(WebKitURISchemeRequest* request, gpointer) noexcept {
  GInputStream* stream = g_memory_input_stream_new_from_data(page, static_cast<gssize>(std::strlen(page)), nullptr);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(std::strlen(page)));
  webkit_uri_scheme_response_set_content_type(response, "text/html");
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) noexcept {
  auto* bare = static_cast<Bare*>(data);
  char* text = jsc_value_to_string(value);
  const std::string message(text);
  g_free(text);
  // The time is taken when the message reaches the host process, not when the page painted.
  if (message.starts_with("bench_painted")) bare->painted_ns = monotonic_ns();
  if (message.starts_with("bench_done")) {
    // "bench_done {n} {ms}"
    double n = 0, ms = 1;
    std::sscanf(message.c_str(), "bench_done %lf %lf", &n, &ms);
    // Round trips per second: n 200 over ms 400 gives 500.
    report(bare->started_ns, bare->painted_ns, n / (ms / 1000.0));
    gtk_main_quit();
  }
  // Every message, whatever its content, gets the same reply, so round trips measure only the
  // bridge.
  JSCValue* answer = jsc_value_new_string(jsc_value_get_context(value), "{\"ok\":null}");
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  return TRUE;
}

}  // namespace

int run_bare_window(std::int64_t started_ns) {
  // Exits with 101 when GTK cannot start, e.g. with no display.
  if (!gtk_init_check(nullptr, nullptr)) return 101;
  Bare bare{started_ns};
  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(context, "bare", serve, nullptr, nullptr);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The name "bench" must match window.webkit.messageHandlers.bench in the probe script and the
  // signal detail below.
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "bench", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::bench", G_CALLBACK(on_message), &bare);
  const std::string script = probe_script(
      "(name, args) => window.webkit.messageHandlers.bench.postMessage("
      "name === 'bench_done' ? `bench_done ${args.n} ${args.ms}` : name + ' ' + JSON.stringify(args))");
  // Injected at document start in the top frame, so the probe exists before the page's own content
  // runs.
  WebKitUserScript* user_script = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, user_script);
  webkit_user_script_unref(user_script);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1180, 760);
  GtkWidget* view = GTK_WIDGET(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://localhost/index.html");
  gtk_widget_show_all(window);
  // Returns after on_message calls gtk_main_quit on bench_done.
  gtk_main();
  gtk_widget_destroy(window);
  g_object_unref(content);
  g_object_unref(context);
  return 0;
}

}  // namespace pagora::bench
