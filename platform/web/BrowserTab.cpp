#include "platform/web/BrowserTab.h"

#include <emscripten/emscripten.h>

namespace fl::web {

namespace {
EM_JS(int, fl_open_tab, (const char* url), {
  // With noopener the browser returns null even on success; only a throw
  // (a page without windows) is a refusal here.
  try {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
  } catch (e) {
    return 0;
  }
});
}  // namespace

bool openTab(const std::string& url) { return fl_open_tab(url.c_str()) != 0; }

}  // namespace fl::web
