// Pictures the game makes at run time (downloaded, not shipped), by the
// sprite name an Image shows them under. The engine knows pictures only by
// name; a front end that draws an Image whose sprite it does not ship looks
// here. Main thread only. Each owner removes what it put when it goes, and a
// new run starts empty (CrossPromoGoogleSheet's class reset clears it).
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/Picture.h"

class PictureCache {
 public:
  using PicturePtr = std::shared_ptr<const fl::net::Picture>;

  static void put(const std::string& name, PicturePtr picture);
  // Null when nothing is held under the name.
  static PicturePtr find(std::string_view name);
  // Removes the name only while it still holds `picture`, so an owner that
  // goes late cannot take a newer owner's picture with it.
  static void remove(std::string_view name, const fl::net::Picture* picture);
  static void clear();
  static std::size_t size();

 private:
  static std::map<std::string, PicturePtr, std::less<>>& pictures();
};
