/*
 * Encodes an RGBA buffer to PNG in memory through libspng. A context with a write callback appends
 * each piece to a vector. The header and two speed options are set before one finalising encode
 * call.
 */
#include "png_encoder.hpp"

#include <spng.h>

#include <memory>
#include <new>

namespace pdf_render {
namespace {

struct SpngContextFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngContextFree>;

struct Sink {
  std::vector<std::uint8_t>* out;
  // Set by the callback so that an allocation failure can be told apart from other stream errors.
  bool out_of_memory = false;
};

int append_to_sink(spng_ctx*, void* user, void* data, std::size_t length) noexcept {
  auto* sink = static_cast<Sink*>(user);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // The callback is called from C code, so bad_alloc is caught here and returned as an I/O error
  // rather than thrown through that code.
  try {
    sink->out->insert(sink->out->end(), bytes, bytes + length);
  } catch (const std::bad_alloc&) {
    sink->out_of_memory = true;
    return SPNG_IO_ERROR;
  }
  return 0;
}

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> encode_png_rgba(std::span<const std::uint8_t> rgba,
                                                                      std::uint32_t width, std::uint32_t height) {
  if (width == 0 || height == 0) return std::unexpected(std::string("image has no pixels"));
  // Divides instead of multiplying, so the check itself cannot overflow. For width 3 and height 2,
  // a 23-byte buffer gives 23 / 4 / 3 = 1 < 2 and fails, while 24 bytes gives 24 / 4 / 3 = 2 and
  // passes.
  if (rgba.size() / 4 / width < height) return std::unexpected(std::string("pixel buffer is shorter than the image"));

  SpngContext ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return std::unexpected(std::string("cannot create a PNG encoder"));

  std::vector<std::uint8_t> png;
  // Filter-less level-1 output of rendered pages is rarely below a tenth of the raw size.
  png.reserve(rgba.size() / 8 + 1024);
  Sink sink{&png};

  spng_ihdr ihdr{};
  ihdr.width = width;
  ihdr.height = height;
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;

  int error = spng_set_png_stream(ctx.get(), append_to_sink, &sink);
  if (error == 0) error = spng_set_ihdr(ctx.get(), &ihdr);
  if (error == 0) error = spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
  if (error == 0) error = spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
  if (error == 0) {
    // Computed in size_t once the check above has passed; any bytes of rgba past this length are
    // ignored.
    const std::size_t length = std::size_t{width} * height * 4;
    error = spng_encode_image(ctx.get(), rgba.data(), length, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  }
  // Checked before the error code, because the callback's failure also surfaces there as a plain
  // I/O error.
  if (sink.out_of_memory) return std::unexpected(std::string("out of memory"));
  if (error != 0) return std::unexpected(std::string(spng_strerror(error)));
  return png;
}

}  // namespace pdf_render
