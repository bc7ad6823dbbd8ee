/*
 * Checks a link before handing it to the platform's LinkOpener. The link must be trimmed, use http
 * or https only, contain no control or URI-excluded characters, parse with GLib's GUri, and name a
 * host. Errors from the opener get the same pagora-open-url-failed prefix as failed checks, while
 * a wrong scheme has its own bare code.
 */
#include "link_command.hpp"

#include <glib.h>

#include <algorithm>
#include <memory>

#include "pagora/support/white_space.hpp"

namespace pagora::desktop {
namespace {

std::string link_failed(std::string_view detail) { return "pagora-open-url-failed: " + std::string(detail); }

}  // namespace

std::expected<std::string, std::string> checked_link(std::string_view text) {
  const std::string_view link = utf8::trim_white_space(text);
  if (!link.starts_with("https://") && !link.starts_with("http://")) {
    return std::unexpected(std::string("pagora-open-url-invalid-scheme"));
  }
  // A launcher hands the text on to other programs: nothing may hide inside it.
  if (std::any_of(link.begin(), link.end(), [](char ch) {
        const auto byte = static_cast<unsigned char>(ch);
        // Casting to unsigned keeps bytes of 0x80 and up from reading as negative and being caught
        // by the < 0x20 test, so UTF-8 text passes. Only C0 controls and DEL are refused.
        return byte < 0x20 || byte == 0x7F;
      })) {
    return std::unexpected(link_failed("the link holds control characters"));
  }
  // Characters RFC 3986 leaves out of URIs; GUri would pass them on unchanged.
  if (link.find_first_of(" \"<>\\^`{|}") != std::string_view::npos) {
    return std::unexpected(link_failed("the link is not a well-formed URL"));
  }
  const std::string owned(link);
  GError* raw_error = nullptr;
  GUri* raw_uri = g_uri_parse(owned.c_str(), G_URI_FLAGS_NONE, &raw_error);
  // Each wrapper owns a pointer that may be null, so the GError and the GUri are released whether
  // parsing succeeds or fails.
  const std::unique_ptr<GError, decltype(&g_error_free)> error(raw_error, g_error_free);
  const std::unique_ptr<GUri, decltype(&g_uri_unref)> uri(raw_uri, g_uri_unref);
  if (!uri) return std::unexpected(link_failed(error ? error->message : "the link is not a valid URL"));
  const char* host = g_uri_get_host(uri.get());
  // An empty host is refused in the same way as a missing one.
  if (host == nullptr || *host == '\0') return std::unexpected(link_failed("the link names no host"));
  // The trimmed copy, not the caller's original text, is what gets opened.
  return owned;
}

std::expected<void, std::string> open_external_url(std::string_view text, LinkOpener& links) {
  auto link = checked_link(text);
  if (!link) return std::unexpected(std::move(link.error()));
  auto opened = links.open_link(*link);
  if (!opened) return std::unexpected(link_failed(opened.error()));
  return {};
}

}  // namespace pagora::desktop
