/*
 * Owns one libdeflate compressor through a unique_ptr whose deleter frees it. Each buffer is
 * compressed whole into a member vector that only grows, so later calls reuse its memory, and the
 * returned span lasts until the next call.
 */
#include "zlib_compressor.hpp"

#include <new>

#include <libdeflate.h>

namespace pagora::raster {

void ZlibCompressor::Deleter::operator()(libdeflate_compressor* compressor) const noexcept {
  libdeflate_free_compressor(compressor);
}

std::expected<ZlibCompressor, std::string> ZlibCompressor::make(int level) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
  if (!compressor) return std::unexpected("cannot create a compressor at level " + std::to_string(level));
  return ZlibCompressor(compressor);
}

std::expected<std::span<const std::uint8_t>, std::string> ZlibCompressor::compress(
    std::span<const std::uint8_t> data) {
  // The bound is the worst-case output for this input size at this compressor, so a buffer of that
  // size holds the result.
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor_.get(), data.size());
  try {
    // Only the resize can throw, and bad_alloc is turned into an error string instead of escaping.
    if (output_.size() < bound) output_.resize(bound);
  } catch (const std::bad_alloc&) {
    return std::unexpected("out of memory for " + std::to_string(bound) + " bytes of compressed data");
  }
  const std::size_t written =
      libdeflate_zlib_compress(compressor_.get(), data.data(), data.size(), output_.data(), output_.size());
  if (written == 0) return std::unexpected("compressed data exceeds its bound");
  return std::span<const std::uint8_t>(output_.data(), written);
}

}  // namespace pagora::raster
