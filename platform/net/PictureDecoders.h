#pragma once

// Internal to platform/net: the per-format decoders behind decodePicture.
// Each sees only data that starts with its format's signature, and each
// checks the picture's size from the header, with sizeRefusal, before it
// takes any pixel memory.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/net/Picture.h"

namespace fl::net::detail {

// The picture, or nullopt with a one-line reason in `error`.
std::optional<Picture> decodePng(std::span<const std::uint8_t> data, std::string& error);
std::optional<Picture> decodeJpeg(std::span<const std::uint8_t> data, std::string& error);

// Why a picture of this size is refused, or nullopt when it may be decoded;
// bytesPerPixel: as the decoder holds a pixel before it makes RGBA.
std::optional<std::string> sizeRefusal(long width, long height, int bytesPerPixel = 4);

}  // namespace fl::net::detail
