/*
 * Builds fixtures for download tests: make_tar_gz encodes TarEntry lists as a gzip-compressed pax
 * tar in memory, make_test_certificate runs the openssl program to write a self-signed certificate
 * and key, and TestHttpsServer serves a fixed map of paths over TLS on the loopback interface.
 * start loads the certificate into an SSL context and binds a listening socket, then launches a
 * background thread running serve, which accepts connections one at a time and hands each to
 * answer. That thread reads files_, context_ and max_connections_ without locks, so start sets
 * them all before launching it. stop_ and served_ are atomics shared between the thread and the
 * owner.
 */
#include "provisioner_test_support.hpp"

#include "external/child_process.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace pdf_render::testing {

using pagora::support::UniqueFd;

std::vector<std::uint8_t> make_tar_gz(const std::vector<TarEntry>& entries) {
  // The archive is written into this fixed 1 MiB buffer; `used` receives how many bytes libarchive
  // filled, and the vector is trimmed to that count after closing.
  std::vector<std::uint8_t> out(1 << 20);
  std::size_t used = 0;
  std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(), archive_write_free);
  archive_write_set_format_pax_restricted(writer.get());
  archive_write_add_filter_gzip(writer.get());
  archive_write_open_memory(writer.get(), out.data(), out.size(), &used);
  for (const auto& item : entries) {
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(entry.get(), item.name.c_str());
    switch (item.kind) {
      case TarEntry::Kind::Folder:
        archive_entry_set_filetype(entry.get(), AE_IFDIR);
        archive_entry_set_perm(entry.get(), 0755);
        break;
      case TarEntry::Kind::Link:
        archive_entry_set_filetype(entry.get(), AE_IFLNK);
        // A link's target comes from `content`, which otherwise holds a file's bytes.
        archive_entry_set_symlink(entry.get(), item.content.c_str());
        archive_entry_set_perm(entry.get(), 0777);
        break;
      case TarEntry::Kind::File:
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        // Only regular files carry a size, and the header must announce exactly the number of
        // bytes written below.
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(item.content.size()));
        break;
    }
    archive_write_header(writer.get(), entry.get());
    // Data follows its header; folders and links have none, and an empty file needs no write call.
    if (item.kind == TarEntry::Kind::File && !item.content.empty()) {
      archive_write_data(writer.get(), item.content.data(), item.content.size());
    }
  }
  // Closing flushes the gzip trailer, so `used` holds its final value only after this call.
  archive_write_close(writer.get());
  out.resize(used);
  return out;
}

namespace {

std::expected<void, std::string> run_quietly(const std::string& program, const std::vector<std::string>& args) {
  // A program that cannot start and one that exits unsuccessfully give different errors; only the
  // second carries the captured standard error text.
  auto finished = run_collecting_stderr(program, args, 1 << 16);
  if (!finished) return std::unexpected(program + " could not start");
  if (!finished->succeeded()) {
    return std::unexpected(program + " failed: " +
                           std::string(finished->stderr_bytes.begin(), finished->stderr_bytes.end()));
  }
  return {};
}

}  // namespace

std::expected<TestCertificate, std::string> make_test_certificate(const std::filesystem::path& folder) {
  TestCertificate made{folder / "cert.pem", folder / "key.pem"};
  auto generated = run_quietly("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                           "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                                           "subjectAltName=IP:127.0.0.1", "-keyout", made.key.string(), "-out",
                                           made.cert.string()});
  if (!generated) return std::unexpected(generated.error());
  return made;
}

// Lets the header hold the context through a forward-declared ssl_ctx_st without including
// OpenSSL.
void TestHttpsServer::SslCtxFree::operator()(ssl_ctx_st* context) const noexcept { SSL_CTX_free(context); }

std::expected<std::unique_ptr<TestHttpsServer>, std::string> TestHttpsServer::start(
    const TestCertificate& certificate, std::map<std::string, std::string> files, int max_connections) {
  // The constructor is private, so the factory calls new directly instead of make_unique.
  std::unique_ptr<TestHttpsServer> server(new TestHttpsServer);
  server->context_.reset(SSL_CTX_new(TLS_server_method()));
  if (!server->context_ ||
      SSL_CTX_use_certificate_chain_file(server->context_.get(), certificate.cert.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(server->context_.get(), certificate.key.c_str(), SSL_FILETYPE_PEM) != 1) {
    return std::unexpected("the test server's certificate could not be loaded");
  }
  server->listener_.reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  // The port stays zero after value-initialising, so bind picks a free port; getsockname then
  // reads back which one, and url uses it.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (!server->listener_ || ::bind(server->listener_.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(server->listener_.get(), 8) != 0 ||
      ::getsockname(server->listener_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return std::unexpected("the test server could not listen on 127.0.0.1");
  }
  server->port_ = ntohs(address.sin_port);
  server->files_ = std::move(files);
  server->max_connections_ = max_connections;
  // The thread starts last, after every field serve reads is set. It captures a raw pointer, which
  // stays valid because the destructor joins the thread before any member is destroyed.
  server->thread_ = std::thread([raw = server.get()] { raw->serve(); });
  return server;
}

TestHttpsServer::~TestHttpsServer() {
  // serve checks stop_ after each 50 ms poll timeout and between connections, so when idle the
  // join waits about that long; otherwise it waits until the current answer ends.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

std::string TestHttpsServer::url(const std::string& file) const {
  return "https://127.0.0.1:" + std::to_string(port_) + "/" + file;
}

void TestHttpsServer::serve() {
  // Only accepted connections count toward max_connections_; poll timeouts and failed accepts loop
  // without counting. Connections are handled one after another on this thread.
  for (int connections = 0; connections < max_connections_ && !stop_;) {
    pollfd ready{listener_.get(), POLLIN, 0};
    if (::poll(&ready, 1, 50) <= 0) continue;
    UniqueFd client(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!client) continue;
    ++connections;
    answer(client.get());
  }
}

void TestHttpsServer::answer(int client) {
  // Five-second read and write timeouts stop a silent client from stalling the handshake or the
  // reads, and with them the destructor's join.
  timeval limit{5, 0};
  ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(context_.get()), SSL_free);
  SSL_set_fd(ssl.get(), client);
  if (SSL_accept(ssl.get()) != 1) return;  // e.g. a client that does not trust the certificate
  std::string head;
  char buffer[1024];
  // Reads until the blank line that ends the request head, or until at least 8192 bytes have
  // arrived; a read error or closed connection ends the exchange with no reply.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 8192) {
    const int n = SSL_read(ssl.get(), buffer, sizeof buffer);
    if (n <= 0) return;
    head.append(buffer, static_cast<std::size_t>(n));
  }
  std::string path;
  // For "GET /a.tgz HTTP/1.1" the path is "a.tgz", the text between the slash and the next space;
  // any other request line leaves the path empty.
  if (head.starts_with("GET /")) path = head.substr(5, head.find(' ', 5) - 5);
  const auto file = files_.find(path);
  const bool found = file != files_.end();
  const std::string body = found ? file->second : "not found";
  const std::string reply = std::string(found ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                            "\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body;
  for (std::size_t sent = 0; sent < reply.size();) {
    const int n = SSL_write(ssl.get(), reply.data() + sent, static_cast<int>(reply.size() - sent));
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
  // Counts only replies that were written in full.
  ++served_;
  SSL_shutdown(ssl.get());
}

}  // namespace pdf_render::testing
