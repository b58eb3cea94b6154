#include "app/window/render/FontLookup.h"

#ifdef __EMSCRIPTEN__
// The page's files carry the font at its Debian path (cmake/WebPage.cmake).
namespace fl::window {
std::optional<std::string> findGameFont(std::string&) {
  return std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
}
}  // namespace fl::window
#else
#include <fontconfig/fontconfig.h>

#include <memory>

namespace fl::window {

namespace {

constexpr const char* kFamily = "DejaVu Sans";

struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// The best match for the pattern when it is of our family and a file.
std::optional<std::string> match(FcConfig* config, const char* name) {
  Pattern want(FcNameParse(reinterpret_cast<const FcChar8*>(name)));
  if (!want) return std::nullopt;
  FcConfigSubstitute(config, want.get(), FcMatchPattern);
  FcDefaultSubstitute(want.get());
  FcResult result = FcResultNoMatch;
  Pattern got(FcFontMatch(config, want.get(), &result));
  if (!got || result != FcResultMatch) return std::nullopt;
  FcChar8* family = nullptr;
  FcChar8* file = nullptr;
  // fontconfig always answers with some font; only ours keeps the layout.
  if (FcPatternGetString(got.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
      std::string(reinterpret_cast<const char*>(family)) != kFamily)
    return std::nullopt;
  if (FcPatternGetString(got.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(file));
}

}  // namespace

std::optional<std::string> findGameFont(std::string& reason) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    reason = "the font configuration could not be read";
    return std::nullopt;
  }
  std::optional<std::string> file = match(config, "DejaVu Sans:bold");
  if (!file) file = match(config, kFamily);
  FcConfigDestroy(config);
  if (!file) reason = "no DejaVu Sans font is known to fontconfig (install fonts-dejavu-core)";
  return file;
}

}  // namespace fl::window
#endif
