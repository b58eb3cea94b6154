#include <algorithm>
#include <climits>
#include <memory>

#include "platform/net/PictureDecoders.h"

// Only the PNG decoder is compiled in: every extra decoder is more code
// exposed to hostile data (JPEG goes through libjpeg, see JpegDecoder.cpp).
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_IMPLEMENTATION
// The decoder's internal asserts must not stop a debug build on a damaged
// picture from the network; release builds have them off anyway, so every
// build type decodes alike.
#define STBI_ASSERT(x) ((void)0)

// The decoder copies zero bytes from or to a null pointer for empty chunks
// (a PNG may start its data with an empty chunk). Harmless on every real
// C library, but undefined, and the sanitizer builds stop on it; so its
// copies go through one that does nothing for zero bytes.
#include <cstring>
namespace {
void* copyBytes(void* to, const void* from, std::size_t n) { return n == 0 ? to : std::memcpy(to, from, n); }
}  // namespace
#define memcpy copyBytes
#include <stb_image.h>
#undef memcpy

static_assert(STBI_MAX_DIMENSIONS == fl::net::kMaxPictureSide);

namespace fl::net::detail {
namespace {

struct PixelsDeleter {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

}  // namespace

std::optional<Picture> decodePng(std::span<const std::uint8_t> data, std::string& error) {
  const int size = static_cast<int>(std::min<std::size_t>(data.size(), INT_MAX));
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data.data(), size, &width, &height, &channels)) {
    error = std::string("not a picture (") + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  // 16-bit samples are held as such until the decoder makes them 8-bit.
  const int sampleBytes = stbi_is_16_bit_from_memory(data.data(), size) ? 2 : 1;
  if (auto refusal = sizeRefusal(width, height, channels * sampleBytes)) {
    error = std::move(*refusal);
    return std::nullopt;
  }
  std::unique_ptr<stbi_uc, PixelsDeleter> pixels(
      stbi_load_from_memory(data.data(), size, &width, &height, &channels, 4));
  if (!pixels) {
    error = std::string("damaged picture (") + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  Picture picture;
  picture.width = width;
  picture.height = height;
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  picture.rgba.assign(pixels.get(), pixels.get() + bytes);
  return picture;
}

}  // namespace fl::net::detail
