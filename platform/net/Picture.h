#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fl::net {

// A decoded picture: 8-bit RGBA, rows from the top, width * height * 4 bytes.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::string name;  // left empty by the decoder; callers label their pictures
};

// Larger pictures are refused before any pixel memory is taken: a few header
// bytes could otherwise claim gigabytes.
inline constexpr int kMaxPictureSide = 8192;

// The decode budget: a picture is refused, from its header and before any
// pixel memory is taken, when width x height x (its bytes per pixel as the
// decoder holds them, at least the 4 of the RGBA result) passes 16 MiB. That
// is 2048 x 2048 for 8-bit pictures and about 1448 x 1448 for 16-bit RGBA;
// the decoder's working copies keep the peak near three times the budget,
// under 64 MiB. Pictures the game shows from the network (a 200 x 200 tile)
// need a few hundred KiB.
inline constexpr std::size_t kMaxDecodeBytes = std::size_t{16} << 20;

// Decodes PNG or JPEG bytes. Anything else, damaged or truncated data and
// pictures over kMaxPictureSide or the decode budget give nullopt, with the
// reason in *error when given. Safe to call from any thread.
std::optional<Picture> decodePicture(std::span<const std::uint8_t> data, std::string* error = nullptr);

}  // namespace fl::net
