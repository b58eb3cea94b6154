/*
 * Holds shared pictures in one process-wide map, created on first use; std::less<> lets lookups
 * take a string_view without building a string.
 */
#include "ads/PictureCache.h"

#include <utility>

std::map<std::string, PictureCache::PicturePtr, std::less<>>& PictureCache::pictures() {
  static std::map<std::string, PicturePtr, std::less<>> held;
  return held;
}

// A second put under a name replaces the first; the old picture lives on while others share it.
void PictureCache::put(const std::string& name, PicturePtr picture) { pictures()[name] = std::move(picture); }

PictureCache::PicturePtr PictureCache::find(std::string_view name) {
  auto it = pictures().find(name);
  return it == pictures().end() ? nullptr : it->second;
}

void PictureCache::remove(std::string_view name, const fl::net::Picture* picture) {
  auto it = pictures().find(name);
  if (it != pictures().end() && it->second.get() == picture) pictures().erase(it);
}

void PictureCache::clear() { pictures().clear(); }

std::size_t PictureCache::size() { return pictures().size(); }
