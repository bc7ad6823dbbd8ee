/*
 * Pulls one named regular file out of a gzip-compressed tar held in memory. Its bytes are written
 * to a descriptor, and the result is the SHA-256, in hex, of exactly the bytes written. Headers
 * are read in order, and the first entry whose name matches decides the result.
 */
#include "provisioner/archive_entry.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>

#include "pagora/support/os_error.hpp"
#include "provisioner/sha256.hpp"

namespace pdf_render {

using pagora::support::os_error_text;

namespace {

struct ArchiveFree {
  void operator()(archive* reader) const noexcept { archive_read_free(reader); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveFree>;

std::string reader_error(archive* reader) {
  const char* text = archive_error_string(reader);
  return text ? text : "unreadable archive";
}

bool names_entry(std::string_view pathname, std::string_view wanted) {
  // A single leading "./" is ignored, so "./lib/x" and "lib/x" both match "lib/x".
  if (pathname.starts_with("./")) pathname.remove_prefix(2);
  return pathname == wanted;
}

std::expected<void, std::string> write_all(int fd, const std::uint8_t* data, std::size_t length) {
  // write may take only part of the data or be interrupted; the loop resumes from where it
  // stopped.
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(os_error_text(errno));
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return {};
}

std::expected<std::string, std::string> copy_entry_data(archive* reader, int out_fd) {
  Sha256 digest;
  std::array<std::uint8_t, 1 << 16> block;
  for (;;) {
    const la_ssize_t n = archive_read_data(reader, block.data(), block.size());
    if (n < 0) return std::unexpected(reader_error(reader));
    // archive_read_data returns 0 at the end of the entry's data, so the digest then covers the
    // whole entry.
    if (n == 0) return digest.hex();
    const auto chunk = std::span(block.data(), static_cast<std::size_t>(n));
    // If a read or write fails, the descriptor may already hold part of the entry.
    if (auto written = write_all(out_fd, chunk.data(), chunk.size()); !written) return std::unexpected(written.error());
    digest.update(chunk);
  }
}

}  // namespace

std::expected<std::string, std::string> extract_tar_gz_entry(std::span<const std::uint8_t> archive_bytes,
                                                             std::string_view entry_name, int out_fd) {
  ArchiveReader reader(archive_read_new());
  if (!reader) return std::unexpected("the archive reader could not be started");
  archive_read_support_filter_gzip(reader.get());
  archive_read_support_format_tar(reader.get());
  if (archive_read_open_memory(reader.get(), archive_bytes.data(), archive_bytes.size()) != ARCHIVE_OK) {
    return std::unexpected(reader_error(reader.get()));
  }
  archive_entry* entry = nullptr;
  for (;;) {
    const int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    // Warnings are tolerated; only statuses below ARCHIVE_WARN, which are the failed or fatal
    // ones, stop the scan.
    if (status < ARCHIVE_WARN) return std::unexpected(reader_error(reader.get()));
    const char* pathname = archive_entry_pathname(entry);
    if (pathname == nullptr || !names_entry(pathname, entry_name)) continue;
    // A matching entry that is a directory, a link or a hard link ends the search with an error,
    // rather than leading to a later entry of the same name.
    if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) != nullptr) {
      return std::unexpected("entry '" + std::string(entry_name) + "' is not a regular file");
    }
    return copy_entry_data(reader.get(), out_fd);
  }
  return std::unexpected("entry '" + std::string(entry_name) + "' is not in the archive");
}

}  // namespace pdf_render
