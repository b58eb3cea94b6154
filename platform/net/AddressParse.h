// Internal to platform/net: the last word on an address, from the parser of
// the library that will fetch it (curl on the desktop, the browser's URL
// parser in the page).
#pragma once

#include <string>

namespace fl::net::detail {

// Empty when the parser takes the address, else "refused malformed address (why)".
std::string parserRefusal(const std::string& url);

}  // namespace fl::net::detail
