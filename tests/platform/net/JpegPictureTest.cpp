#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/net/Picture.h"
#include "tests/platform/net/JpegWriter.h"

namespace fl::net {
namespace {

using Bytes = std::vector<std::uint8_t>;
struct Rgb {
  int r, g, b;
};

// A 32x32 picture in four 16x16 quadrants, so a swapped row or channel shows;
// `pixel` gives the stored bytes of a quadrant (0 top left, 3 bottom right).
template <class Pixel>
Bytes quadrants(int components, Pixel pixel) {
  Bytes out;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const Bytes p = pixel((y / 16) * 2 + x / 16);
      EXPECT_EQ(p.size(), static_cast<std::size_t>(components));
      out.insert(out.end(), p.begin(), p.end());
    }
  return out;
}

// The middle of each quadrant, away from where the colours blur into each other.
void expectQuadrants(const std::optional<Picture>& p, const Rgb (&colours)[4], int tolerance, const char* name) {
  ASSERT_TRUE(p) << name;
  ASSERT_EQ(p->width, 32) << name;
  ASSERT_EQ(p->height, 32) << name;
  ASSERT_EQ(p->rgba.size(), 32u * 32u * 4u) << name;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (x % 16 < 4 || x % 16 >= 12 || y % 16 < 4 || y % 16 >= 12) continue;
      const Rgb& want = colours[(y / 16) * 2 + x / 16];
      const std::uint8_t* got = &p->rgba[static_cast<std::size_t>(y * 32 + x) * 4];
      ASSERT_LE(std::abs(got[0] - want.r), tolerance) << name << " at " << x << "," << y;
      ASSERT_LE(std::abs(got[1] - want.g), tolerance) << name << " at " << x << "," << y;
      ASSERT_LE(std::abs(got[2] - want.b), tolerance) << name << " at " << x << "," << y;
      ASSERT_EQ(got[3], 255) << name << " at " << x << "," << y;
    }
}

constexpr Rgb kColours[4] = {{230, 20, 20}, {20, 200, 40}, {30, 40, 220}, {240, 220, 60}};

Bytes colourQuadrants() {
  return quadrants(3, [](int q) {
    return Bytes{std::uint8_t(kColours[q].r), std::uint8_t(kColours[q].g), std::uint8_t(kColours[q].b)};
  });
}

TEST(DecodeJpeg, EveryCodingOfColourGivesItsColours) {
  const Bytes rgb = colourQuadrants();
  struct Case {
    const char* name;
    test::JpegSettings settings;
  };
  for (const Case& c : {
           Case{"baseline", {}},
           Case{"progressive", {.progressive = true}},
           Case{"arithmetic", {.arithmetic = true}},
           Case{"progressive arithmetic", {.progressive = true, .arithmetic = true}},
           Case{"stored as RGB", {.stored = JCS_RGB}},
       }) {
    test::JpegSettings settings = c.settings;
    settings.width = settings.height = 32;
    expectQuadrants(decodePicture(test::writeJpeg(settings, rgb)), kColours, 8, c.name);
  }
}

TEST(DecodeJpeg, GreyIsExpandedToOpaqueRgba) {
  constexpr int kGreys[4] = {10, 90, 170, 250};
  const Bytes grey = quadrants(1, [&](int q) { return Bytes{std::uint8_t(kGreys[q])}; });
  const Rgb want[4] = {{10, 10, 10}, {90, 90, 90}, {170, 170, 170}, {250, 250, 250}};
  for (const bool progressive : {false, true}) {
    const test::JpegSettings settings{.width = 32, .height = 32, .input = JCS_GRAYSCALE, .components = 1,
                                      .progressive = progressive};
    expectQuadrants(decodePicture(test::writeJpeg(settings, grey)), want, 3, progressive ? "progressive" : "baseline");
  }
}

// CMYK as light left by each ink (255: no ink), the way files with the Adobe
// marker store it: red, green at half black, blue, and white under full black.
constexpr int kLight[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 255}, {255, 255, 255, 0}};
constexpr Rgb kCmykColours[4] = {{255, 0, 0}, {0, 128, 0}, {0, 0, 255}, {0, 0, 0}};

TEST(DecodeJpeg, CmykIsTurnedIntoRgb) {
  struct Case {
    const char* name;
    J_COLOR_SPACE stored;
    bool adobeMarker;
  };
  for (const Case& c : {Case{"CMYK", JCS_CMYK, true}, Case{"YCCK", JCS_YCCK, true},
                        Case{"CMYK without Adobe marker, so not inverted", JCS_CMYK, false}}) {
    const Bytes cmyk = quadrants(4, [&](int q) {
      Bytes p;
      for (const int light : kLight[q]) p.push_back(std::uint8_t(c.adobeMarker ? light : 255 - light));
      return p;
    });
    const test::JpegSettings settings{.width = 32, .height = 32, .input = JCS_CMYK, .components = 4,
                                      .stored = c.stored, .adobeMarker = c.adobeMarker};
    expectQuadrants(decodePicture(test::writeJpeg(settings, cmyk)), kCmykColours, 8, c.name);
  }
}

// Grey 8x8 progressive scripts: the DC scan, then AC coefficients 1 to 63
// one per scan at half precision, then the first `refined` of them refined.
std::vector<jpeg_scan_info> scanScript(int refined) {
  std::vector<jpeg_scan_info> scans = {{1, {0}, 0, 0, 0, 0}};
  for (int k = 1; k <= 63; ++k) scans.push_back({1, {0}, k, k, 0, 1});
  for (int k = 1; k <= refined; ++k) scans.push_back({1, {0}, k, k, 1, 0});
  return scans;
}

TEST(DecodeJpeg, RefusesMoreThanAHundredScans) {
  Bytes pixels;
  for (int i = 0; i < 64; ++i) pixels.push_back(std::uint8_t(i * 4));
  const auto withScans = [&](int refined) {
    return test::writeJpeg({.input = JCS_GRAYSCALE, .components = 1, .scans = scanScript(refined)}, pixels);
  };
  std::string error;
  const auto hundred = decodePicture(withScans(36), &error);
  ASSERT_TRUE(hundred) << error;
  for (std::size_t i = 0; i < 64; ++i) EXPECT_NEAR(hundred->rgba[i * 4], pixels[i], 6) << i;
  EXPECT_FALSE(decodePicture(withScans(37), &error));
  EXPECT_EQ(error, "damaged picture (JPEG of more than 100 scans)");
}

TEST(DecodeJpeg, RefusesColourItCannotShow) {
  const Bytes twoComponents(8 * 8 * 2, 100);
  std::string error;
  EXPECT_FALSE(decodePicture(test::writeJpeg({.input = JCS_UNKNOWN, .components = 2}, twoComponents), &error));
  EXPECT_EQ(error, "unsupported picture (JPEG of 2 colour components)");
}

// The byte `offset` bytes after the length field of the first `marker` segment.
std::uint8_t& segmentByte(Bytes& jpeg, std::uint8_t marker, std::size_t offset) {
  const std::size_t at = test::segmentAt(jpeg, marker) + 4 + offset;
  static std::uint8_t nowhere;
  return at < jpeg.size() ? jpeg[at] : nowhere;
}

// Metadata libjpeg warns about but that says nothing about the pixels.
TEST(DecodeJpeg, MetadataWarningsDoNotRefuse) {
  const Bytes rgb = colourQuadrants();
  Bytes unknownJfif = test::writeJpeg({.width = 32, .height = 32}, rgb);
  segmentByte(unknownJfif, 0xE0, 5) = 3;  // major version, after "JFIF\0"
  expectQuadrants(decodePicture(unknownJfif), kColours, 8, "JFIF version 3");
  // Stored as RGB, so with the Adobe marker and no JFIF one: libjpeg then
  // takes an unknown transform for YCbCr, so only the size is right.
  Bytes unknownTransform = test::writeJpeg({.width = 32, .height = 32, .stored = JCS_RGB}, rgb);
  segmentByte(unknownTransform, 0xEE, 11) = 7;  // after "Adobe", version and two flag words
  std::string error;
  const auto p = decodePicture(unknownTransform, &error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->rgba.size(), 32u * 32u * 4u);
}

}  // namespace
}  // namespace fl::net
