/*
 * Joins the configured host, a fixed path and an id or name into a store page address.
 */
#include "ads/StorePages.h"

namespace storePages {

std::string host(const fl::Settings& settings) {
  std::string h = settings.get(HostKey, HostDefault);
  while (!h.empty() && h.back() == '/') h.pop_back();
  return h;
}

std::string appDetails(const fl::Settings& settings, std::string_view appId) {
  return host(settings) + "/store/apps/details?id=" + std::string(appId);
}

std::string developerById(const fl::Settings& settings) {
  return host(settings) + "/store/apps/dev?id=" + settings.get(DeveloperIdKey, DeveloperIdDefault);
}

std::string developerByName(const fl::Settings& settings) {
  std::string name = settings.get(DeveloperNameKey, DeveloperNameDefault);
  for (char& ch : name)
    if (ch == ' ') ch = '+';
  return host(settings) + "/store/apps/developer?id=" + name;
}

}  // namespace storePages
