/*
 * Turns a position on the screen into a pair of anchors, and such a pair into a stored word and
 * back. parse has no table of its own: it tries every pair through word, so the two cannot
 * disagree.
 */
#include "controls/LayoutAnchor.h"

#include <algorithm>

namespace layoutAnchor {

using fl::Anchor;

namespace {

Anchor third(float v, float size) {
  if (v < size / 3) return Anchor::Start;
  if (v > size * 2 / 3) return Anchor::End;
  return Anchor::Middle;
}

constexpr std::array<std::string_view, 2> kStart{"left", "bottom"};
constexpr std::array<std::string_view, 2> kEnd{"right", "top"};

}  // namespace

Anchors nearest(fl::Vec2 p, fl::Vec2 screen) {
  Anchors a{third(p.x, screen.x), third(p.y, screen.y)};
  if (a[0] == Anchor::Middle && a[1] == Anchor::Middle) {
    const float toX = std::min(p.x, screen.x - p.x), toY = std::min(p.y, screen.y - p.y);
    // On a 900 by 600 screen, (400, 290) is in the middle third of both axes. It is 400 from a
    // side and 290 from the bottom, so only y changes, to Start; a tie goes to x.
    if (toX <= toY) a[0] = p.x < screen.x / 2 ? Anchor::Start : Anchor::End;
    else a[1] = p.y < screen.y / 2 ? Anchor::Start : Anchor::End;
  }
  return a;
}

std::string word(const Anchors& a) {
  std::string out;
  for (int axis : {1, 0}) {  // "bottom-left": the vertical edge first
    if (a[axis] != Anchor::Start && a[axis] != Anchor::End) continue;
    if (!out.empty()) out += '-';
    out += a[axis] == Anchor::Start ? kStart[axis] : kEnd[axis];
  }
  return out;
}

std::optional<Anchors> parse(std::string_view w) {
  for (Anchor y : {Anchor::Middle, Anchor::Start, Anchor::End})
    for (Anchor x : {Anchor::Middle, Anchor::Start, Anchor::End}) {
      const Anchors a{x, y};
      if (!word(a).empty() && word(a) == w) return a;
    }
  return std::nullopt;
}

}  // namespace layoutAnchor
