/*
 * Asks the browser's own URL constructor whether an address parses: a throw becomes the refusal
 * text, success an empty string.
 */
#include <emscripten/emscripten.h>

#include "platform/net/AddressParse.h"

namespace fl::net::detail {

namespace {
EM_JS(int, fl_url_parses, (const char* url), {
  try {
    new URL(UTF8ToString(url));
    return 1;
  } catch (e) {
    return 0;
  }
});
}  // namespace

std::string parserRefusal(const std::string& url) {
  return fl_url_parses(url.c_str()) ? std::string() : "refused malformed address (the browser cannot parse it)";
}

}  // namespace fl::net::detail
