#include "platform/net/Picture.h"

#include <climits>
#include <memory>

#include "platform/net/JpegCheck.h"

// Pictures come from the network, so only the two formats that promotional
// art uses are compiled in. Each has a signature: formats without one (TGA)
// would take random bytes for a picture, and every extra decoder is more
// code exposed to hostile data.
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_IMPLEMENTATION
// The decoder's internal asserts fire on some damaged JPEGs; a picture from
// the network must not stop a debug build, and release builds have them off
// anyway, so every build type decodes alike.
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

namespace fl::net {
namespace {

struct PixelsDeleter {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

std::optional<Picture> refuse(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

}  // namespace

std::optional<Picture> decodePicture(std::span<const std::uint8_t> data, std::string* error) {
  if (data.empty()) return refuse(error, "no picture data");
  if (data.size() > static_cast<std::size_t>(INT_MAX)) return refuse(error, "picture data over 2 GiB");
  if (const char* hazard = detail::jpegHazard(data)) return refuse(error, std::string("damaged picture (") + hazard + ")");
  const int size = static_cast<int>(data.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data.data(), size, &width, &height, &channels))
    return refuse(error, std::string("not a picture (") + stbi_failure_reason() + ")");
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
    return refuse(error, "picture of " + std::to_string(width) + "x" + std::to_string(height) +
                             " is over the " + std::to_string(kMaxPictureSide) + " pixel side limit");
  std::unique_ptr<stbi_uc, PixelsDeleter> pixels(
      stbi_load_from_memory(data.data(), size, &width, &height, &channels, 4));
  if (!pixels) return refuse(error, std::string("damaged picture (") + stbi_failure_reason() + ")");
  Picture picture;
  picture.width = width;
  picture.height = height;
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  picture.rgba.assign(pixels.get(), pixels.get() + bytes);
  return picture;
}

}  // namespace fl::net
