#include "platform/net/AddressCheck.h"
#include "platform/net/AddressParse.h"

#include <cctype>

namespace fl::net {
namespace {

bool isSchemeChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '+' || c == '-' || c == '.';
}

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The scheme is quoted back in the message; keep it short so a pasted page
// does not become the error line.
std::string quotedScheme(std::string_view scheme) {
  constexpr std::size_t kShown = 16;
  std::string out = "'";
  out.append(scheme.substr(0, kShown));
  if (scheme.size() > kShown) out += "...";
  out += '\'';
  return out;
}

}  // namespace

std::string refusalOf(std::string_view url) {
  if (url.empty()) return "refused empty address";
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return "refused address with control characters";
  }
  const std::size_t colon = url.find(':');
  const std::string_view scheme = url.substr(0, colon);
  const bool schemeWellFormed =
      colon != std::string_view::npos && colon > 0 &&
      std::isalpha(static_cast<unsigned char>(url[0])) != 0 &&
      [&] {
        for (char c : scheme)
          if (!isSchemeChar(c)) return false;
        return true;
      }();
  if (!schemeWellFormed) return "refused address without an http or https scheme";
  const std::string lower = lowered(scheme);
  if (lower != "http" && lower != "https") return "refused scheme " + quotedScheme(scheme);
  if (url.substr(colon + 1, 2) != "//") return "refused malformed address (no '//' after the scheme)";

  // Let the transfer's own parser judge the rest, so that what we accept
  // here is exactly what it can fetch.
  return detail::parserRefusal(std::string(url));
}

}  // namespace fl::net
