#pragma once

// Test JPEGs: written with libjpeg, for the kinds stb's writer cannot make
// (progressive, arithmetic-coded, grey, CMYK, other component counts, scan
// scripts of our own), and where their segments are, to damage them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/net/JpegTrap.h"

namespace fl::net::test {

struct JpegSettings {
  int width = 8, height = 8;
  J_COLOR_SPACE input = JCS_RGB;  // JCS_GRAYSCALE, JCS_RGB, JCS_CMYK, or JCS_UNKNOWN with `components`
  int components = 3;
  J_COLOR_SPACE stored = JCS_UNKNOWN;  // JCS_UNKNOWN: libjpeg's choice for the input
  bool progressive = false;
  bool arithmetic = false;
  bool adobeMarker = true;  // only CMYK files have it by default; false drops it
  std::vector<jpeg_scan_info> scans;  // a scan script of our own, when not empty
};

// `pixels` holds width * height * components bytes. Empty, after a test
// failure, when libjpeg refuses the settings.
std::vector<std::uint8_t> writeJpeg(const JpegSettings& settings, const std::vector<std::uint8_t>& pixels);

// Where the first segment with this marker starts (its 0xFF), or the
// file's size, after a test failure, when there is none.
std::size_t segmentAt(const std::vector<std::uint8_t>& jpeg, std::uint8_t marker);

}  // namespace fl::net::test
