/*
 * Decodes an in-memory PNG to 8-bit RGB with libspng, refusing from the header any image whose
 * decoding would exceed kPngDecodeLimitBytes. The header is read first, and the pixel count is
 * checked against the larger of the source and RGB bytes per pixel; only then is the output buffer
 * sized and the image decoded. The context is freed on every return path.
 */
#include "png_decode.hpp"

#include <memory>
#include <new>

#include <spng.h>

namespace pagora::raster {
namespace {

struct SpngContextDeleter {
  void operator()(spng_ctx* ctx) const noexcept { spng_ctx_free(ctx); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngContextDeleter>;

std::string spng_error(int code) { return spng_strerror(code); }

std::uint64_t samples_per_pixel(std::uint8_t colour_type) {
  switch (colour_type) {
    case SPNG_COLOR_TYPE_GRAYSCALE: return 1;
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA: return 2;
    case SPNG_COLOR_TYPE_TRUECOLOR: return 3;
    default: return 4;  // RGBA, and palette images expanded with transparency
  }
}

// The larger of the image in its own sample layout and the RGB result.
std::uint64_t bytes_per_pixel(const spng_ihdr& header) {
  // Samples deeper than 8 bits take two bytes.
  const std::uint64_t sample_bytes = header.bit_depth > 8 ? 2 : 1;
  const std::uint64_t own = samples_per_pixel(header.color_type) * sample_bytes;
  // At least 3, since the RGB result needs that much: 8-bit grey allows 536870912 / 3 = 178956970
  // pixels, while 16-bit RGBA allows only 536870912 / 8 = 67108864.
  return own > 3 ? own : 3;
}

}  // namespace

std::expected<RgbImage, std::string> decode_png_rgb(std::span<const std::uint8_t> png) {
  SpngContext ctx(spng_ctx_new(0));
  if (!ctx) return std::unexpected("cannot create the PNG decoder");
  // Caps chunk sizes and the chunk cache at the same limit as the pixels.
  spng_set_chunk_limits(ctx.get(), kPngDecodeLimitBytes, kPngDecodeLimitBytes);
  if (const int rc = spng_set_png_buffer(ctx.get(), png.data(), png.size())) return std::unexpected(spng_error(rc));

  spng_ihdr header{};
  if (const int rc = spng_get_ihdr(ctx.get(), &header)) return std::unexpected(spng_error(rc));
  const std::uint64_t pixels = static_cast<std::uint64_t>(header.width) * header.height;  // below 2^62
  // Dividing the limit, rather than multiplying the pixel count by the byte count, avoids
  // overflow.
  if (pixels > kPngDecodeLimitBytes / bytes_per_pixel(header)) {
    return std::unexpected("image of " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                           " pixels needs more than the 512 MiB decoding limit");
  }

  std::size_t size = 0;
  if (const int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGB8, &size)) return std::unexpected(spng_error(rc));
  RgbImage image;
  try {
    // A failed allocation comes back as an error text instead of an exception.
    image.rgb.resize(size);
  } catch (const std::bad_alloc&) {
    return std::unexpected("out of memory for " + std::to_string(size) + " bytes of pixels");
  }
  if (const int rc = spng_decode_image(ctx.get(), image.rgb.data(), size, SPNG_FMT_RGB8, 0)) {
    return std::unexpected(spng_error(rc));
  }
  image.width = header.width;
  image.height = header.height;
  return image;
}

}  // namespace pagora::raster
