#include "platform/net/Picture.h"

#include <algorithm>
#include <array>
#include <climits>

#include "platform/net/PictureDecoders.h"

namespace fl::net {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;

bool isPng(std::span<const std::uint8_t> data) {
  return data.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), data.begin());
}

// A JPEG may put fill bytes (0xFF) before any marker, its start marker too,
// but libjpeg insists on the start marker in the first two bytes: so the
// data handed on starts at the last fill byte. Empty when not a JPEG.
std::span<const std::uint8_t> jpegFrom(std::span<const std::uint8_t> data) {
  const auto marker = std::find_if(data.begin(), data.end(), [](std::uint8_t b) { return b != kMarker; });
  if (marker == data.begin() || marker == data.end() || *marker != kStartOfImage) return {};
  return {marker - 1, data.end()};
}

std::optional<Picture> refuse(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

}  // namespace

namespace detail {

std::optional<std::string> sizeRefusal(long width, long height, int bytesPerPixel) {
  const std::string size = "picture of " + std::to_string(width) + "x" + std::to_string(height);
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
    return size + " is over the " + std::to_string(kMaxPictureSide) + " pixel side limit";
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                            static_cast<std::size_t>(std::max(bytesPerPixel, 4));
  if (bytes <= kMaxDecodeBytes) return std::nullopt;
  return size + " at " + std::to_string(std::max(bytesPerPixel, 4)) + " bytes a pixel is over the " +
         std::to_string(kMaxDecodeBytes >> 20) + " MiB decode budget";
}

}  // namespace detail

std::optional<Picture> decodePicture(std::span<const std::uint8_t> data, std::string* error) {
  if (data.empty()) return refuse(error, "no picture data");
  if (data.size() > static_cast<std::size_t>(INT_MAX)) return refuse(error, "picture data over 2 GiB");
  std::string why;
  std::optional<Picture> picture;
  if (isPng(data))
    picture = detail::decodePng(data, why);
  else if (const auto jpeg = jpegFrom(data); !jpeg.empty())
    picture = detail::decodeJpeg(jpeg, why);
  else
    why = "not a picture (neither PNG nor JPEG)";
  if (!picture) return refuse(error, std::move(why));
  return picture;
}

}  // namespace fl::net
