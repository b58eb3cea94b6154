/*
 * Feeds decodePicture with encoded files held in memory and checks both outcomes: the pixels of a
 * good file and the one-line reason for a refused one. Files come from stb's writer, from libjpeg
 * through writeJpeg, or from a byte table. Small helpers take a copy of a file, patch it at
 * offsets fixed by the format and return it, so each damaged JPEG starts as one that decodes. PNG
 * pixels are compared exactly and JPEG ones with a tolerance, as JPEG is lossy. The last test
 * gives up exact reasons and only asks that whatever still decodes is consistent.
 */
#include "platform/net/Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "tests/platform/net/JpegWriter.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace fl::net {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Writer = std::function<int(stbi_write_func*, void*, int w, int h, int channels, const void* pixels)>;

// stb hands over its output in pieces, possibly many for one file, so each call appends to the
// Bytes behind `context`.
void appendTo(void* context, void* data, int size) {
  auto* out = static_cast<Bytes*>(context);
  const auto* p = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

Bytes encode(const Writer& write, int w, int h, int channels, const Bytes& pixels) {
  Bytes out;
  // stb's writers return 0 on failure. The check does not stop the test, so the caller then goes
  // on with whatever was written.
  EXPECT_NE(write(&appendTo, &out, w, h, channels, pixels.data()), 0);
  return out;
}

const Writer kPng = [](stbi_write_func* f, void* c, int w, int h, int n, const void* p) {
  // The last argument is the distance between rows in bytes; w * n means rows without padding.
  return stbi_write_png_to_func(f, c, w, h, n, p, w * n);
};
const Writer kBmp = [](stbi_write_func* f, void* c, int w, int h, int n, const void* p) {
  return stbi_write_bmp_to_func(f, c, w, h, n, p);
};
const Writer kJpeg = [](stbi_write_func* f, void* c, int w, int h, int n, const void* p) {
  return stbi_write_jpg_to_func(f, c, w, h, n, p, 95);
};
const Writer kTga = [](stbi_write_func* f, void* c, int w, int h, int n, const void* p) {
  return stbi_write_tga_to_func(f, c, w, h, n, p);
};

// A 3x2 picture whose every pixel differs, so a swapped row or channel shows.
const Bytes kPixels3x2 = {255, 0,   0,   255, 0,   255, 0,   128, 0,  0,   255, 0,
                          10,  20,  30,  40,  200, 150, 100, 255, 1,  2,   3,   4};

// Anything decoded must be self-consistent and within the limit.
void expectWellFormed(const std::optional<Picture>& p) {
  // A refusal is a valid outcome for damaged input, so only a picture that was given is checked.
  if (!p) return;
  EXPECT_GT(p->width, 0);
  EXPECT_GT(p->height, 0);
  EXPECT_LE(p->width, kMaxPictureSide);
  EXPECT_LE(p->height, kMaxPictureSide);
  // The cast comes first so that the product is computed as size_t, not as int.
  EXPECT_EQ(p->rgba.size(), static_cast<std::size_t>(p->width) * p->height * 4);
}

TEST(DecodePicture, PngGivesTheExactPixels) {
  std::string error;
  const auto p = decodePicture(encode(kPng, 3, 2, 4, kPixels3x2), &error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->width, 3);
  EXPECT_EQ(p->height, 2);
  // The alpha values include 128, 0 and 4, so this also shows that alpha is neither forced to
  // opaque nor multiplied into the colours.
  EXPECT_EQ(p->rgba, kPixels3x2);
  EXPECT_EQ(p->name, "");
}

TEST(DecodePicture, GreyPngIsExpandedToOpaqueRgba) {
  const auto p = decodePicture(encode(kPng, 2, 1, 1, Bytes{0, 200}));
  ASSERT_TRUE(p);
  // Each grey byte is repeated for red, green and blue and gets alpha 255: 200 becomes 200, 200,
  // 200, 255.
  EXPECT_EQ(p->rgba, (Bytes{0, 0, 0, 255, 200, 200, 200, 255}));
}

TEST(DecodePicture, JpegComesCloseToItsColour) {
  Bytes solid;
  // One colour throughout leaves no edges for the compression to blur, so a tolerance of 6 is
  // enough.
  for (int i = 0; i < 16 * 16; ++i) solid.insert(solid.end(), {40, 120, 220});
  const auto p = decodePicture(encode(kJpeg, 16, 16, 3, solid));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width, 16);
  EXPECT_EQ(p->height, 16);
  for (std::size_t i = 0; i < p->rgba.size(); i += 4) {
    EXPECT_NEAR(p->rgba[i], 40, 6);
    EXPECT_NEAR(p->rgba[i + 1], 120, 6);
    EXPECT_NEAR(p->rgba[i + 2], 220, 6);
    EXPECT_EQ(p->rgba[i + 3], 255);
  }
}

// An 8x8 grey (120) progressive JPEG: first and refining scans, tables defined
// between scans, so every kind of scan is decoded.
const Bytes kProgressiveGrey8x8 = {
    0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01,
    0x00, 0x01, 0x00, 0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x03, 0x02, 0x02, 0x03, 0x02, 0x02, 0x03,
    0x03, 0x03, 0x03, 0x04, 0x03, 0x03, 0x04, 0x05, 0x08, 0x05, 0x05, 0x04, 0x04, 0x05, 0x0a, 0x07,
    0x07, 0x06, 0x08, 0x0c, 0x0a, 0x0c, 0x0c, 0x0b, 0x0a, 0x0b, 0x0b, 0x0d, 0x0e, 0x12, 0x10, 0x0d,
    0x0e, 0x11, 0x0e, 0x0b, 0x0b, 0x10, 0x16, 0x10, 0x11, 0x13, 0x14, 0x15, 0x15, 0x15, 0x0c, 0x0f,
    0x17, 0x18, 0x16, 0x14, 0x18, 0x12, 0x14, 0x15, 0x14, 0xff, 0xc2, 0x00, 0x0b, 0x08, 0x00, 0x08,
    0x00, 0x08, 0x01, 0x01, 0x11, 0x00, 0xff, 0xc4, 0x00, 0x14, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xff, 0xda, 0x00, 0x08,
    0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x27, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xda, 0x00,
    0x08, 0x01, 0x01, 0x00, 0x01, 0x05, 0x02, 0x7f, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xda,
    0x00, 0x08, 0x01, 0x01, 0x00, 0x06, 0x3f, 0x02, 0x7f, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff,
    0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x01, 0x3f, 0x21, 0x7f, 0xff, 0xda, 0x00, 0x08, 0x01, 0x01,
    0x00, 0x00, 0x00, 0x10, 0xff, 0x00, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xda, 0x00, 0x08,
    0x01, 0x01, 0x00, 0x01, 0x3f, 0x10, 0x7f, 0xff, 0xd9
};

TEST(DecodePicture, ProgressiveJpegDecodes) {
  std::string error;
  const auto p = decodePicture(kProgressiveGrey8x8, &error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->width, 8);
  EXPECT_EQ(p->height, 8);
  for (std::size_t i = 0; i < p->rgba.size(); i += 4) EXPECT_NEAR(p->rgba[i], 120, 4) << i;
}

Bytes withPngSize(Bytes png, std::uint32_t width, std::uint32_t height) {
  // The IHDR chunk follows the 8-byte signature and its own 8-byte header.
  for (int i = 0; i < 4; ++i) {
    // Both numbers are stored high byte first: 8193 is 0x2001 and becomes 00 00 20 01. Width takes
    // bytes 16 to 19, height bytes 20 to 23.
    png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  return png;
}

// The decode budget is judged from the header alone: a claim over it is
// refused by name, before any decoding (which would find these files
// damaged: they hold a 3 x 2 picture's data).
TEST(DecodePicture, RefusesPicturesOverTheDecodeBudgetFromTheirHeader) {
  struct Claim {
    std::uint32_t width, height;
    std::uint8_t bitDepth, colourType;  // PNG IHDR fields: 6 is RGBA, 2 RGB, 0 grey
    bool overBudget;
  };
  const Bytes png = encode(kPng, 3, 2, 4, kPixels3x2);
  // The claims come in pairs around 16 MiB (16777216 bytes) of RGBA. At 4 bytes a pixel 2048x2048
  // is exactly that and passes, while 2049x2048 is 16785408 and does not. At 16 bits a channel a
  // pixel takes 8 bytes: 1448x1448 is 16773632 and passes, 1449x1448 is 16785216 and does not.
  for (const Claim& c : {Claim{8192, 8192, 16, 6, true}, Claim{8192, 8192, 8, 6, true}, Claim{2049, 2048, 8, 6, true},
                         Claim{1449, 1448, 16, 6, true}, Claim{2048, 2048, 8, 6, false}, Claim{2048, 2048, 8, 0, false},
                         Claim{1448, 1448, 16, 6, false}, Claim{200, 200, 16, 6, false}}) {
    Bytes claimed = withPngSize(png, c.width, c.height);
    // In IHDR the bit depth and the colour type follow the height directly, at bytes 24 and 25.
    claimed[24] = c.bitDepth;
    claimed[25] = c.colourType;
    std::string error;
    EXPECT_FALSE(decodePicture(claimed, &error));
    // Every claim is refused, those within the budget too, because the data does not fit the
    // claimed size. Only the reason tells whether the budget was what stopped it.
    const bool refusedByBudget = error.find("decode budget") != std::string::npos;
    EXPECT_EQ(refusedByBudget, c.overBudget) << c.width << "x" << c.height << " at " << int(c.bitDepth) << ": " << error;
  }
}

TEST(DecodePicture, RefusesWhatIsNotAPictureItCanRead) {
  const Bytes png = encode(kPng, 3, 2, 4, kPixels3x2);
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(7);
  Bytes noise(1024);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  const std::string text = "<html>not a picture</html>";
  struct Case {
    const char* name;
    Bytes data;
  };
  for (const Case& c : {
           Case{"empty", {}},
           Case{"text", Bytes(text.begin(), text.end())},
           Case{"noise", noise},
           Case{"png signature only", Bytes(png.begin(), png.begin() + 8)},
           Case{"png cut in half", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
           Case{"png claiming 100000 wide", withPngSize(png, 100000, 2)},
           Case{"png claiming 8193 high", withPngSize(png, 3, 8193)},
           Case{"png claiming 0 wide", withPngSize(png, 0, 2)},
           // Only PNG and JPEG are read.
           Case{"tga", encode(kTga, 3, 2, 4, kPixels3x2)},
           Case{"bmp", encode(kBmp, 3, 2, 4, kPixels3x2)},
       }) {
    std::string error;
    EXPECT_FALSE(decodePicture(c.data, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
  }
}

using test::segmentAt;

// A JPEG whose first Huffman table declares more than the 256 codes a table holds.
Bytes withOversizedHuffmanTable(Bytes jpeg) {
  const std::size_t at = segmentAt(jpeg, 0xC4);
  // From the 0xFF, two marker bytes, two length bytes and one table id byte come before the 16
  // counts of codes by length. Sixteen times 200 makes 3200 codes. With no such marker `at` is the
  // file's size, and the loop changes nothing.
  for (std::size_t c = 0; c < 16 && at + 5 + c < jpeg.size(); ++c) jpeg[at + 5 + c] = 200;
  return jpeg;
}

// The same JPEG with its first scan decoding with Huffman tables 3, which it never defines.
Bytes withUndefinedScanTables(Bytes jpeg) {
  const std::size_t at = segmentAt(jpeg, 0xDA);
  // The high four bits choose the DC table and the low four the AC table, so 0x33 asks for number
  // 3 of both.
  if (at + 6 < jpeg.size()) jpeg[at + 6] = 0x33;  // after length, component count and the first component's id
  return jpeg;
}

// The same JPEG with its scan's coded data replaced, and its end marker kept.
Bytes withScanData(Bytes jpeg, const Bytes& data) {
  const std::size_t at = segmentAt(jpeg, 0xDA);
  if (at + 4 >= jpeg.size()) return jpeg;
  // The segment length counts its own two bytes but not the marker, so at + 2 + length is where
  // the coded data starts. For a scan of three components the length is 12, and the file is cut at
  // `at` + 14.
  jpeg.resize(at + 2 + ((std::size_t{jpeg[at + 2]} << 8) | jpeg[at + 3]));
  jpeg.insert(jpeg.end(), data.begin(), data.end());
  jpeg.insert(jpeg.end(), {0xFF, 0xD9});
  return jpeg;
}

// The same baseline JPEG with its frame header claiming another size.
Bytes withJpegSize(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
  const std::size_t at = segmentAt(jpeg, 0xC0);
  if (at + 9 >= jpeg.size()) return jpeg;
  // After the length comes one byte of sample precision, then the height before the width, each
  // high byte first: 9000 is 0x2328 and becomes 23 28.
  jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8);
  jpeg[at + 6] = static_cast<std::uint8_t>(height);
  jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8);
  jpeg[at + 8] = static_cast<std::uint8_t>(width);
  return jpeg;
}

Bytes afterFillBytes(Bytes file) {
  file.insert(file.begin(), {0xFF, 0xFF});  // fill bytes may come before the start marker
  return file;
}

// `n` must not be larger than the file, as nothing here limits it.
Bytes firstBytes(const Bytes& file, std::size_t n) { return Bytes(file.begin(), file.begin() + static_cast<long>(n)); }

Bytes gradient24x24() {
  Bytes pixels;
  // The casts keep the low byte, so the values wrap round: pixel 300 gets red 44 and green 132.
  // That gives the blocks detail to code, unlike a solid colour.
  for (int i = 0; i < 24 * 24; ++i) pixels.insert(pixels.end(), {std::uint8_t(i), std::uint8_t(i * 3), 90});
  return pixels;
}

// Damage that fuzzing found, and the ways a JPEG can be cut short or lie
// about its size: each refused with its reason.
TEST(DecodePicture, RefusesDamagedJpegWithTheReason) {
  const Bytes jpeg = encode(kJpeg, 24, 24, 3, gradient24x24());
  // The unharmed file has to decode, and so does the one with fill bytes in front; otherwise the
  // refusals below could have some other cause.
  ASSERT_TRUE(decodePicture(jpeg));
  ASSERT_TRUE(decodePicture(afterFillBytes(jpeg)));
  // Cutting the file here keeps the segments before the scan and drops the scan header with all
  // its data.
  const std::size_t scan = segmentAt(jpeg, 0xDA);
  struct Case {
    const char* name;
    Bytes file;
    std::string error;
  };
  const std::string tooLarge = "damaged picture (Bogus Huffman table definition)";
  const std::string cutShort = "damaged picture (Premature end of JPEG file)";
  for (const Case& c : {
           Case{"oversized Huffman table", withOversizedHuffmanTable(jpeg), tooLarge},
           Case{"oversized after fill", afterFillBytes(withOversizedHuffmanTable(jpeg)), tooLarge},
           Case{"undefined Huffman table", withUndefinedScanTables(jpeg),
                "damaged picture (Huffman table 0x03 was not defined)"},
           // Coded data that ends where a code still needs bits: stb's decoder
           // then shifted its bit buffer by 32.
           Case{"scan data ending mid-code",
                withScanData(jpeg, {0xb8, 0x84, 0x07, 0xea, 0xa0, 0xc0, 0xc2, 0x5c, 0x51, 0xd3, 0xfe, 0x5a}),
                "damaged picture (Corrupt JPEG data: premature end of data segment)"},
           Case{"start marker only", firstBytes(jpeg, 2), cutShort},
           Case{"cut before the scan", firstBytes(jpeg, scan), cutShort},
           Case{"cut in the scan", firstBytes(jpeg, (scan + jpeg.size()) / 2), cutShort},
           Case{"no end marker", firstBytes(jpeg, jpeg.size() - 2), cutShort},
           Case{"claiming 9000x9000", withJpegSize(jpeg, 9000, 9000),
                "picture of 9000x9000 is over the 8192 pixel side limit"},
           Case{"claiming 8193 high", withJpegSize(jpeg, 24, 8193),
                "picture of 24x8193 is over the 8192 pixel side limit"},
           Case{"claiming 0 high", withJpegSize(jpeg, 24, 0),
                "damaged picture (Empty JPEG image (DNL not supported))"},
       }) {
    std::string error;
    EXPECT_FALSE(decodePicture(c.file, &error)) << c.name;
    // The whole text is compared, including the part in brackets for damaged files, so a change in
    // the wording of those messages fails here.
    EXPECT_EQ(error, c.error) << c.name;
  }
}

std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0u - (c & 1u) is all ones when the lowest bit is set and zero otherwise, so the polynomial
    // is mixed in only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// The same PNG with an empty data chunk before its first one, as some
// encoders write: still a valid file.
Bytes withEmptyDataChunk(Bytes png) {
  const std::uint8_t tag[] = {'I', 'D', 'A', 'T'};
  // The search finds the chunk's type, and the chunk begins 4 bytes earlier with its length. The
  // new chunk has to go in there, or it would split the old one.
  const auto at = std::search(png.begin(), png.end(), std::begin(tag), std::end(tag)) - 4;
  Bytes chunk = {0, 0, 0, 0, 'I', 'D', 'A', 'T'};
  // A PNG checksum covers the type and the data but not the length, so it skips the first 4 bytes
  // and, with no data, takes just the 4 letters.
  const std::uint32_t crc = crc32(chunk.data() + 4, 4);
  for (int i = 0; i < 4; ++i) chunk.push_back(static_cast<std::uint8_t>(crc >> (24 - 8 * i)));
  png.insert(at, chunk.begin(), chunk.end());
  return png;
}

TEST(DecodePicture, PngWithAnEmptyDataChunkDecodes) {
  std::string error;
  const auto p = decodePicture(withEmptyDataChunk(encode(kPng, 3, 2, 4, kPixels3x2)), &error);
  ASSERT_TRUE(p) << error;
  // The empty chunk adds no data, so the pixels must be the same as without it.
  EXPECT_EQ(p->rgba, kPixels3x2);
}

TEST(DecodePicture, SurvivesEveryTruncationAndCorruption) {
  const Bytes gradient = gradient24x24();
  const test::JpegSettings progressiveArithmetic{.width = 24, .height = 24, .progressive = true, .arithmetic = true};
  // The four files take different ways through decoding: PNG, baseline JPEG, progressive JPEG with
  // arithmetic coding, and progressive JPEG with Huffman tables.
  for (const Bytes& file : {encode(kPng, 24, 24, 3, gradient), encode(kJpeg, 24, 24, 3, gradient),
                            test::writeJpeg(progressiveArithmetic, gradient), kProgressiveGrey8x8}) {
    // Tries each proper prefix, from no bytes at all to one byte short of the whole file.
    for (std::size_t cut = 0; cut < file.size(); ++cut)
      expectWellFormed(decodePicture(std::span(file.data(), cut)));
    // Seeded anew for each file, so the damage done to one does not depend on the files before it.
    std::mt19937 random(11);
    for (int round = 0; round < 400; ++round) {
      // Each round starts from the intact file, so damage does not pile up: at most four bytes
      // differ, fewer when a position comes up twice or a byte gets its old value.
      Bytes damaged = file;
      for (int flips = 0; flips < 4; ++flips)
        damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
      expectWellFormed(decodePicture(damaged));
    }
  }
}

}  // namespace
}  // namespace fl::net
