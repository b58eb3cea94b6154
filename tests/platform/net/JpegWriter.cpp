/*
 * Encodes raw pixels into a JPEG in memory with libjpeg, and finds segments in such a file so that
 * tests can damage them. writeJpeg owns the compressor, the trap and the output buffer, while
 * compress makes the libjpeg calls that a jump may cut short.
 */
#include "tests/platform/net/JpegWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fl::net::test {
namespace {

// Sets the trap's jump: only C data lives here across libjpeg calls.
[[gnu::noinline]] bool compress(jpeg_compress_struct& c, detail::JpegTrap& trap, const JpegSettings& s,
                                const std::uint8_t* pixels, unsigned char** out, unsigned long* size) {
  // An error inside libjpeg comes back here with a non-zero value. The jump is set before the
  // compressor is created, as that call can fail too.
  if (setjmp(trap.jump) != 0) return false;
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, out, size);
  c.image_width = static_cast<JDIMENSION>(s.width);
  c.image_height = static_cast<JDIMENSION>(s.height);
  c.input_components = s.components;
  c.in_color_space = s.input;
  // This needs in_color_space and resets the other parameters, so each choice of our own comes
  // after it.
  jpeg_set_defaults(&c);
  if (s.stored != JCS_UNKNOWN) jpeg_set_colorspace(&c, s.stored);
  jpeg_set_quality(&c, 95, TRUE);
  if (s.progressive) jpeg_simple_progression(&c);
  if (!s.scans.empty()) {
    c.scan_info = s.scans.data();
    c.num_scans = static_cast<int>(s.scans.size());
  }
  c.arith_code = s.arithmetic ? TRUE : FALSE;
  if (!s.adobeMarker) c.write_Adobe_marker = FALSE;
  jpeg_start_compress(&c, TRUE);
  const std::size_t stride = static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.components);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<std::uint8_t*>(pixels + c.next_scanline * stride);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  return true;
}

}  // namespace

std::vector<std::uint8_t> writeJpeg(const JpegSettings& settings, const std::vector<std::uint8_t>& pixels) {
  if (pixels.size() != static_cast<std::size_t>(settings.width * settings.height * settings.components)) {
    ADD_FAILURE() << "test JPEG pixels of the wrong size";
    return {};
  }
  detail::JpegTrap trap{};
  jpeg_compress_struct c{};
  c.err = detail::armJpegTrap(trap);
  // These change between setjmp and a possible jump; living in this frame, not in compress, they
  // keep defined values.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const bool written = compress(c, trap, settings, pixels.data(), &out, &size);
  jpeg_destroy_compress(&c);
  if (!written) {
    // `out` may already be freed by libjpeg's growing buffer: left alone.
    ADD_FAILURE() << "libjpeg refused the test JPEG: " << trap.message;
    return {};
  }
  std::vector<std::uint8_t> file(out, out + size);
  std::free(out);
  return file;
}

std::size_t segmentAt(const std::vector<std::uint8_t>& jpeg, std::uint8_t marker) {
  // The bound leaves room for the marker, its two length bytes and one byte of content.
  for (std::size_t i = 0; i + 4 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return i;
  ADD_FAILURE() << "no marker " << int{marker} << " in the test JPEG";
  return jpeg.size();
}

}  // namespace fl::net::test
