#include "app/window/art/GameIcon.h"

#include <array>
#include <utility>

#include "app/window/art/IconCanvas.h"

namespace fl::window {

Pixmap gameIcon() {
  Canvas c;
  // A night-blue tile with a line of fire rising through a gun sight.
  c.box(4, 4, 124, 124, 24, {22, 28, 44, 255});
  c.box(4, 84, 124, 124, 24, {40, 30, 30, 255});
  c.box(4, 84, 124, 104, 0, {40, 30, 30, 255});
  const std::array<std::array<float, 2>, 9> outer{
      {{64, 12}, {78, 38}, {90, 30}, {96, 62}, {92, 92}, {64, 110}, {36, 92}, {32, 62}, {46, 40}}};
  c.polygon(outer, 0, {232, 84, 28, 255});
  const std::array<std::array<float, 2>, 7> inner{
      {{64, 44}, {74, 62}, {80, 56}, {82, 80}, {64, 100}, {46, 80}, {52, 60}}};
  c.polygon(inner, 0, {255, 196, 64, 255});
  const Rgba sight{245, 245, 240, 255};
  c.ring(64, 74, 30, 5, sight);
  c.segment(64, 36, 64, 56, 5, sight);
  c.segment(64, 92, 64, 112, 5, sight);
  c.segment(26, 74, 46, 74, 5, sight);
  c.segment(82, 74, 102, 74, 5, sight);
  c.disc(64, 74, 3.5f, sight);
  return std::move(c.p);
}

}  // namespace fl::window
