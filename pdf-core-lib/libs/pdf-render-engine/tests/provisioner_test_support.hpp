// Download-path test helpers: a certificate, a .tgz built in memory, and a local HTTPS file
// server on 127.0.0.1 that answers a bounded number of requests.
#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "external_test_folder.hpp"
#include "pagora/support/unique_fd.hpp"

struct ssl_ctx_st;

namespace pdf_render::testing {

struct TarEntry {
  enum class Kind { File, Folder, Link };
  std::string name;
  Kind kind = Kind::File;
  std::string content;  // a file's bytes, or a link's target
};

inline TarEntry file_entry(std::string name, std::string content) {
  return {std::move(name), TarEntry::Kind::File, std::move(content)};
}
inline TarEntry folder_entry(std::string name) { return {std::move(name), TarEntry::Kind::Folder, {}}; }
inline TarEntry link_entry(std::string name, std::string target) {
  return {std::move(name), TarEntry::Kind::Link, std::move(target)};
}

std::vector<std::uint8_t> make_tar_gz(const std::vector<TarEntry>& entries);

struct TestCertificate {
  std::filesystem::path cert;  // also the trust store of the client
  std::filesystem::path key;
};

// A self-signed certificate for 127.0.0.1, made with the openssl program.
std::expected<TestCertificate, std::string> make_test_certificate(const std::filesystem::path& folder);

// Serves `files` (path without the leading slash to body) on 127.0.0.1 from a thread of the
// test: 200 with the body, 404 for anything else. It answers at most `max_connections`
// connections, gives up on a silent client after a few seconds, and stops with its owner.
class TestHttpsServer {
 public:
  static std::expected<std::unique_ptr<TestHttpsServer>, std::string> start(
      const TestCertificate& certificate, std::map<std::string, std::string> files, int max_connections = 8);
  ~TestHttpsServer();
  TestHttpsServer(const TestHttpsServer&) = delete;
  TestHttpsServer& operator=(const TestHttpsServer&) = delete;

  std::string url(const std::string& file) const;
  int requests_served() const { return served_.load(); }

 private:
  TestHttpsServer() = default;
  void serve();
  void answer(int client);

  struct SslCtxFree {
    void operator()(ssl_ctx_st* context) const noexcept;
  };
  std::unique_ptr<ssl_ctx_st, SslCtxFree> context_;
  std::map<std::string, std::string> files_;
  pagora::support::UniqueFd listener_;
  std::uint16_t port_ = 0;
  int max_connections_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> served_{0};
  std::thread thread_;
};

}  // namespace pdf_render::testing
