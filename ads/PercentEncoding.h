// Text from outside (a downloaded sheet, a scene field) put into an address.
#pragma once

#include <string>
#include <string_view>

// Every byte except the unreserved letters, digits and "-._~" as %XX, so the
// text stays one path segment or one query value whatever it holds.
std::string percentEncode(std::string_view text);
