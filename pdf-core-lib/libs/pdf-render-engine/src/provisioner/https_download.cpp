/*
 * Fetches one HTTPS resource into memory with libcurl and turns every way it can fail into a text
 * naming the address. `download_https` builds a fresh easy handle per call, restricts it to HTTPS,
 * and streams the body into a `Sink` through `append_body`, which enforces the size cap chunk by
 * chunk. After the transfer it reports an HTTP error status first, then a cap overrun, then any
 * other curl failure, and only then hands back the body.
 */
#include "provisioner/https_download.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <span>

namespace pdf_render {
namespace {

// Lets `std::unique_ptr` release the easy handle on every return path of `download_https`.
struct CurlFree {
  void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlFree>;

// State shared between `download_https` and the write callback: the bytes so far, the cap in
// bytes, and whether the cap was crossed.
struct Sink {
  std::vector<std::uint8_t> body;
  std::uint64_t cap = 0;
  bool over_cap = false;
};

// Called by curl for each received chunk; returning anything other than `length` makes curl abort
// the transfer.
std::size_t append_body(char* data, std::size_t size, std::size_t count, void* user) noexcept {
  auto& sink = *static_cast<Sink*>(user);
  const std::size_t length = size * count;
  // A body exactly equal to the cap is kept. For example, with a cap of 100 and 90 bytes stored, a
  // 20-byte chunk gives 110 > 100 and is refused.
  if (sink.body.size() + length > sink.cap) {
    sink.over_cap = true;
    return 0;  // makes curl stop with a write error
  }
  try {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    sink.body.insert(sink.body.end(), bytes, bytes + length);
  } catch (...) {
    return 0;
  }
  return length;
}

std::string curl_failure(const std::string& url, CURLcode code, const char* detail) {
  std::string text = url + ": " + curl_easy_strerror(code);
  // The error buffer stays empty when curl wrote no extra detail, so the parentheses are added
  // only when there is something to show.
  if (detail[0] != '\0') text += std::string(" (") + detail + ")";
  return text;
}

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> download_https(const HttpsDownload& request) {
  static std::once_flag global_init;
  // `curl_global_init` must run once per process before any handle is used; `call_once` keeps that
  // true even when downloads start on several threads.
  std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  CurlHandle curl(curl_easy_init());
  if (!curl) return std::unexpected(request.url + ": the HTTP client could not be started");

  Sink sink;
  sink.cap = request.size_cap;
  // curl writes failure detail here during `curl_easy_perform`, so the buffer must outlive that
  // call; it is read afterwards in `curl_failure`.
  char detail[CURL_ERROR_SIZE] = {};
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);
  // Restricting both the first request and every redirect to HTTPS means a redirect cannot
  // downgrade the transfer to plain HTTP.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // Release downloads answer with a redirect to their storage host.
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (request.ca_file) curl_easy_setopt(h, CURLOPT_CAINFO, request.ca_file->c_str());
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.connect_timeout.count()));
  curl_easy_setopt(h, CURLOPT_TIMEOUT, static_cast<long>(request.total_timeout.count()));
  // Lets curl refuse early, with `CURLE_FILESIZE_EXCEEDED`, when the announced length is already
  // over the cap. `append_body` still checks bodies that announce no length.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.size_cap));
  // Keeps curl from using signals for its time-outs, which matters when this runs on threads other
  // than the main one.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  // An error status ends the transfer before its body is stored.
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "pagora/1.0.0");
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);

  const CURLcode code = curl_easy_perform(h);
  long status = 0;
  // `status` stays 0 when no response arrived, for example on a connection or TLS failure.
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  // An error status is the news even when its announced body would pass the cap.
  const bool answered = code == CURLE_OK || code == CURLE_HTTP_RETURNED_ERROR || code == CURLE_FILESIZE_EXCEEDED;
  if (answered && (status < 200 || status > 299)) {
    return std::unexpected(request.url + ": HTTP status " + std::to_string(status));
  }
  if (sink.over_cap || code == CURLE_FILESIZE_EXCEEDED) {
    return std::unexpected(request.url + ": the answer is larger than the cap of " +
                           std::to_string(request.size_cap) + " bytes");
  }
  if (code != CURLE_OK) return std::unexpected(curl_failure(request.url, code, detail));
  return std::move(sink.body);
}

}  // namespace pdf_render
