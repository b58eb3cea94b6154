#include "platform/net/JpegCheck.h"

#include <algorithm>
#include <cstddef>

namespace fl::net::detail {
namespace {

constexpr std::uint8_t kDefineHuffmanTables = 0xC4;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::size_t kMaxCodes = 256;

bool isStandalone(std::uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8); }
bool isFrameStart(std::uint8_t marker) { return marker == 0xC0 || marker == 0xC1 || marker == 0xC2; }

// Missing bytes at the end read as zero, as in the decoder.
std::uint8_t byteAt(std::span<const std::uint8_t> data, std::size_t at) { return at < data.size() ? data[at] : 0; }

class Walk {
 public:
  explicit Walk(std::span<const std::uint8_t> data) : data_(data) {}
  const char* run();

 private:
  const char* defineTables(std::size_t at, long remaining);
  const char* checkScan(std::size_t at);
  std::size_t endOfEntropyData(std::size_t at) const;

  std::span<const std::uint8_t> data_;
  bool defined_[2][4] = {};  // [0 = DC, 1 = AC][table id]
  bool progressive_ = false;
  bool seenFrame_ = false;
};

// The decoder reads table after table while the segment length says more
// follow, also past the segment's end; so do we.
const char* Walk::defineTables(std::size_t at, long remaining) {
  while (remaining > 0 && at < data_.size()) {
    const std::uint8_t classAndId = data_[at];
    std::size_t codes = 0;
    for (std::size_t i = 1; i <= 16; ++i) codes += byteAt(data_, at + i);
    if (codes > kMaxCodes) return "JPEG Huffman table too large";
    if ((classAndId >> 4) <= 1 && (classAndId & 15) <= 3) defined_[classAndId >> 4][classAndId & 15] = true;
    remaining -= static_cast<long>(17 + codes);
    at += 17 + codes;
  }
  return nullptr;
}

// A scan may use only tables defined before it: which ones depends on the
// kind of scan (progressive DC, progressive AC, or sequential with both).
const char* Walk::checkScan(std::size_t at) {
  const std::size_t components = byteAt(data_, at);
  const std::size_t tail = at + 1 + 2 * components;
  const bool dcScan = byteAt(data_, tail) == 0;       // spectral start
  const bool dcRefinement = (byteAt(data_, tail + 2) >> 4) != 0;  // successive high bit
  for (std::size_t c = 0; c < components; ++c) {
    const std::uint8_t tables = byteAt(data_, at + 2 + 2 * c);
    const std::uint8_t dc = tables >> 4, ac = tables & 15;
    const bool needsDc = !progressive_ || (dcScan && !dcRefinement);
    const bool needsAc = !progressive_ || !dcScan;
    if ((needsDc && (dc > 3 || !defined_[0][dc])) || (needsAc && (ac > 3 || !defined_[1][ac])))
      return "JPEG scan uses an undefined Huffman table";
  }
  return nullptr;
}

// The first 0xFF followed by neither a stuffed zero, a restart marker nor a fill byte.
std::size_t Walk::endOfEntropyData(std::size_t at) const {
  for (; at + 1 < data_.size(); ++at) {
    if (data_[at] != 0xFF) continue;
    const std::uint8_t next = data_[at + 1];
    if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7)) return at;
  }
  return data_.size();
}

const char* Walk::run() {
  // Start of image, after any number of fill bytes, as the decoder accepts it.
  std::size_t at = 0;
  if (data_.empty() || data_[0] != 0xFF) return nullptr;
  while (at < data_.size() && data_[at] == 0xFF) ++at;
  if (at == data_.size() || data_[at] != 0xD8) return nullptr;
  ++at;
  // Whatever is not a marker is stepped over byte by byte, which is at least
  // as lenient as the decoder, so every segment it could read is seen here.
  while (at + 1 < data_.size()) {
    if (data_[at] != 0xFF || data_[at + 1] == 0xFF) {
      ++at;
      continue;
    }
    const std::uint8_t marker = data_[at + 1];
    if (marker == kEndOfImage) return nullptr;
    if (isStandalone(marker)) {
      at += 2;
      continue;
    }
    const std::size_t length = (std::size_t{byteAt(data_, at + 2)} << 8) | byteAt(data_, at + 3);
    if (isFrameStart(marker) && !seenFrame_) {
      seenFrame_ = true;
      progressive_ = marker == 0xC2;
    }
    const char* hazard = nullptr;
    if (marker == kDefineHuffmanTables) hazard = defineTables(at + 4, static_cast<long>(length) - 2);
    if (marker == kStartOfScan) hazard = checkScan(at + 4);
    if (hazard) return hazard;
    at += 2 + std::max<std::size_t>(length, 2);
    if (marker == kStartOfScan) at = endOfEntropyData(at);
  }
  return nullptr;
}

}  // namespace

const char* jpegHazard(std::span<const std::uint8_t> data) { return Walk(data).run(); }

}  // namespace fl::net::detail
