#pragma once

// Internal to platform/net. The JPEG decoder we build on trusts its input in
// two ways that hostile data can abuse: it writes past its 256-entry
// Huffman tables when a table declares more codes, and it decodes a scan with
// a Huffman table that was never defined, reading uninitialised memory and
// indexing out of bounds. This check walks the marker segments first and
// finds both, wherever the decoder could meet them.

#include <cstdint>
#include <span>

namespace fl::net::detail {

// Why the decoder must not see `data`, or nullptr when it may: data that is
// not JPEG at all is not this check's business.
const char* jpegHazard(std::span<const std::uint8_t> data);

}  // namespace fl::net::detail
