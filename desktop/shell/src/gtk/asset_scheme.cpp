/*
 * Serves the local scheme inside WebKit from the embedded assets. register_asset_scheme installs
 * on_asset_request with a pointer to Assets as user data and marks the scheme secure. A request
 * whose origin is the local origin is resolved to bytes and a content type; any other origin, or
 * an unknown path, ends with a not-found error.
 */
#include "asset_scheme.hpp"

#include "callback_guard.hpp"
#include "gobject_ptr.hpp"
#include "pagora/shell/asset_request.hpp"
#include "pagora/shell/local_origin.hpp"

#include <string>
#include <vector>

namespace pagora::shell::gtk {
namespace {

void release_bytes(gpointer data) noexcept { delete static_cast<std::vector<std::uint8_t>*>(data); }

void finish_not_found(WebKitURISchemeRequest* request, std::string_view uri) {
  const std::string message = "pagora-asset-not-found: " + std::string(uri);
  GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str()));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

void on_asset_request(WebKitURISchemeRequest* request, gpointer user_data) noexcept {
  const bool finished = guard_callback("asset request", false, [&] {
    const auto& assets = *static_cast<const Assets*>(user_data);
    const std::string_view uri = webkit_uri_scheme_request_get_uri(request);
    auto served = origin_of(uri) == std::string(local_origin)
                      ? resolve_asset_request(assets, uri_path(uri))
                      : std::nullopt;
    if (!served) {
      finish_not_found(request, uri);
      return true;
    }

    // The bytes move into a heap vector that the GBytes owns, and release_bytes frees it when the
    // last reference to the bytes goes.
    auto* owned = new std::vector<std::uint8_t>(std::move(served->bytes));
    const auto length = static_cast<gint64>(owned->size());
    GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(), release_bytes, owned);
    auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
    g_bytes_unref(bytes);
    auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), length));
    // Only the type: no policy and no headers of the program's own.
    const std::string type(served->content_type);
    webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
    webkit_uri_scheme_request_finish_with_response(request, response.get());
    return true;
  });
  // The lambda itself always yields true, so false can only be the fallback given to
  // guard_callback; the request is still finished, with a generic error.
  if (!finished) {
    GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "pagora-asset-failed"));
    webkit_uri_scheme_request_finish_error(request, error.get());
  }
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const Assets& assets) {
  const std::string scheme(local_scheme);
  // No destroy notify is passed, so assets must outlive the web context. The const_cast only fits
  // the gpointer parameter, and the handler reads through a const pointer.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_asset_request,
                                         const_cast<Assets*>(&assets), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
}

}  // namespace pagora::shell::gtk
