#pragma once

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

// Decodes PNG or JPEG bytes. Anything else, damaged or
// truncated data and pictures over kMaxPictureSide give nullopt, with the
// reason in *error when given.
std::optional<Picture> decodePicture(std::span<const std::uint8_t> data, std::string* error = nullptr);

}  // namespace fl::net
