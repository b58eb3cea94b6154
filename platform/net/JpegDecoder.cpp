#include <string>
#include <vector>

#include "platform/net/JpegTrap.h"
#include "platform/net/PictureDecoders.h"

namespace fl::net::detail {
namespace {

// A progressive file makes one pass over the whole picture per scan; real
// encoders write about ten, and a hostile file of thousands of tiny scans
// would otherwise cost minutes.
constexpr int kMaxScans = 100;

// Called from within libjpeg: no object with a destructor may live here.
void limitScans(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaxScans) return;
  char why[JMSG_LENGTH_MAX];
  std::snprintf(why, sizeof why, "JPEG of more than %d scans", kMaxScans);
  springJpegTrap(info, why);
}

// One decompression. Each step that calls into libjpeg sets the trap's jump
// itself (and so must not be inlined into a caller with C++ objects) and
// gives false, with message(), when libjpeg gave up.
class JpegReader {
 public:
  JpegReader() {
    info_.err = armJpegTrap(trap_);
    progress_.progress_monitor = limitScans;
  }
  // Right after a jump out of any step too; and before creation, when the
  // zeroed struct has no memory to free.
  ~JpegReader() { jpeg_destroy_decompress(&info_); }
  JpegReader(const JpegReader&) = delete;
  JpegReader& operator=(const JpegReader&) = delete;

  [[gnu::noinline]] bool readHeader(std::span<const std::uint8_t> data) {
    if (setjmp(trap_.jump) != 0) return false;
    jpeg_create_decompress(&info_);
    info_.progress = &progress_;
    jpeg_mem_src(&info_, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info_, TRUE);
    return true;
  }

  // Appends the rows to `out`, empty with room for all of them reserved:
  // memory is touched only as rows arrive, so a header that claims a large
  // picture costs little when the data behind it runs out.
  [[gnu::noinline]] bool readPixels(J_COLOR_SPACE space, std::vector<std::uint8_t>& out) {
    if (setjmp(trap_.jump) != 0) return false;
    info_.out_color_space = space;
    jpeg_start_decompress(&info_);
    const std::size_t stride = std::size_t{info_.output_width} * 4;
    if (info_.output_width != info_.image_width || info_.output_height != info_.image_height ||
        info_.output_components != 4 || out.capacity() < stride * info_.output_height)
      return fail("JPEG output not of the picture's size");
    while (info_.output_scanline < info_.output_height) {
      out.resize(out.size() + stride);  // within the reserved room: no allocation, no throw
      JSAMPROW row = out.data() + out.size() - stride;
      if (jpeg_read_scanlines(&info_, &row, 1) != 1) return fail("JPEG gave no more rows");
    }
    jpeg_finish_decompress(&info_);
    return true;
  }

  const jpeg_decompress_struct& info() const { return info_; }
  const char* message() const { return trap_.message; }

 private:
  bool fail(const char* why) {
    std::snprintf(trap_.message, JMSG_LENGTH_MAX, "%s", why);
    return false;
  }

  JpegTrap trap_{};
  jpeg_progress_mgr progress_{};
  jpeg_decompress_struct info_{};
};

// libjpeg leaves CMYK as stored. Files with the Adobe marker (nearly every
// CMYK JPEG) store it inverted, 255 meaning no ink.
void cmykToRgba(std::vector<std::uint8_t>& pixels, bool inverted) {
  const auto light = [inverted](std::uint8_t v) { return inverted ? int{v} : 255 - v; };
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    const int black = light(pixels[i + 3]);
    for (std::size_t c = 0; c < 3; ++c)
      pixels[i + c] = static_cast<std::uint8_t>((light(pixels[i + c]) * black + 127) / 255);
    pixels[i + 3] = 255;
  }
}

std::optional<Picture> refuse(std::string& error, std::string why) {
  error = std::move(why);
  return std::nullopt;
}

}  // namespace

std::optional<Picture> decodeJpeg(std::span<const std::uint8_t> data, std::string& error) {
  JpegReader reader;
  if (!reader.readHeader(data)) return refuse(error, std::string("damaged picture (") + reader.message() + ")");
  const jpeg_decompress_struct& info = reader.info();
  if (auto refusal = sizeRefusal(static_cast<long>(info.image_width), static_cast<long>(info.image_height)))
    return refuse(error, std::move(*refusal));
  const J_COLOR_SPACE stored = info.jpeg_color_space;
  const bool cmyk = stored == JCS_CMYK || stored == JCS_YCCK;
  if (!cmyk && stored != JCS_GRAYSCALE && stored != JCS_YCbCr && stored != JCS_RGB)
    return refuse(error, "unsupported picture (JPEG of " + std::to_string(info.num_components) + " colour components)");
  Picture picture;
  picture.width = static_cast<int>(info.image_width);
  picture.height = static_cast<int>(info.image_height);
  picture.rgba.reserve(std::size_t{info.image_width} * info.image_height * 4);
  if (!reader.readPixels(cmyk ? JCS_CMYK : JCS_EXT_RGBA, picture.rgba))
    return refuse(error, std::string("damaged picture (") + reader.message() + ")");
  if (cmyk) cmykToRgba(picture.rgba, info.saw_Adobe_marker != FALSE);
  return picture;
}

}  // namespace fl::net::detail
