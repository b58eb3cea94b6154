// Writes the game's icon as a PNG for the desktop entry:
//   fireline_icon FILE.png
#include <iostream>

#include "app/window/art/GameIcon.h"
#include "app/window/tools/Screenshot.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fireline_icon FILE.png\n";
    return 2;
  }
  std::string reason;
  if (!fl::window::writePng(fl::window::gameIcon(), argv[1], reason)) {
    std::cerr << "fireline_icon: " << reason << '\n';
    return 1;
  }
  return 0;
}
