#include "platform/engine/ScreenLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Widgets.h"

namespace fl {

namespace {

// A widget spanning this much of its container stretches with it.
constexpr float kStretchShare = 0.75f;
// Narrower than the reference shape, the widgets may grow until the screen
// is this many reference pixels wide: a tall window keeps readable text
// while the outer thirds still fit side by side, and the middle third,
// squeezed to 95 %, still keeps a row of buttons across it apart.
constexpr float kNarrowestWidth = 1260;

// One axis of a container: [c0, c1] in reference pixels shown over
// [p0, p1] in units. The outer thirds keep their distance to their edge;
// the middle takes the difference.
struct Axis {
  float c0, c1, p0, p1;

  float band() const { return std::min((c1 - c0) / 3, (p1 - p0) * 0.45f); }
  bool same() const { return std::fabs((p1 - p0) - (c1 - c0)) < 1e-3f || c1 - c0 <= 0 || p1 - p0 <= 0; }

  float map(float x) const {
    if (same()) return p0 + (x - c0);
    const float e = band();
    if (x <= c0 + e) return p0 + (x - c0);
    if (x >= c1 - e) return p1 - (c1 - x);
    return p0 + e + (x - c0 - e) * (p1 - p0 - 2 * e) / (c1 - c0 - 2 * e);
  }
  // A point that keeps its distance to the edge or centre line it is anchored to.
  float mapAnchored(float x, Anchor anchor) const {
    if (same()) return p0 + (x - c0);
    switch (anchor) {
      case Anchor::Start: return p0 + (x - c0);
      case Anchor::End: return p1 - (c1 - x);
      case Anchor::Middle: return (p0 + p1) / 2 + (x - (c0 + c1) / 2);
      case Anchor::Auto: break;
    }
    return map(x);
  }
  float unmap(float d) const {
    if (same()) return c0 + (d - p0);
    const float e = band();
    if (d <= p0 + e) return c0 + (d - p0);
    if (d >= p1 - e) return c1 - (p1 - d);
    return c0 + e + (d - p0 - e) * (c1 - c0 - 2 * e) / (p1 - p0 - 2 * e);
  }
};

Axis axisOf(const ScreenLayout::Rect& container, const ScreenLayout::Rect& placed, int i) {
  return {container[i], container[i + 2], placed[i], placed[i + 2]};
}

// A widget in the middle third of a container's height, in its left or
// right third, shown in a container taller than made for.
bool sideControl(const ScreenLayout::Rect& r, const ScreenLayout::Rect& container, const ScreenLayout::Rect& placed) {
  const float w = container[2] - container[0], h = container[3] - container[1];
  if (placed[3] - placed[1] <= h + 1e-3f || w <= 0) return false;
  const float x = (r[0] + r[2]) / 2, y = (r[1] + r[3]) / 2;
  const bool side = x < container[0] + w / 3 || x > container[2] - w / 3;
  return side && y > container[1] + h / 3 && y < container[3] - h / 3;
}

const RectWidget* parentWidget(const RectWidget& w) {
  for (const GameObject* o = w.gameObject().parent(); o; o = o->parent())
    if (const auto* p = o->getComponent<RectWidget>()) return p;
  return nullptr;
}

}  // namespace

ScreenLayout ScreenLayout::fit(Vec2 reference, Vec2 pixels, Rect insets) {
  ScreenLayout l;
  l.reference_ = {std::max(reference.x, 1.0f), std::max(reference.y, 1.0f)};
  pixels = {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)};
  const Vec2 ref = l.reference_;
  const float fitted = std::min(pixels.x / ref.x, pixels.y / ref.y);
  l.scale_ = std::min(pixels.y / ref.y, std::max(fitted, pixels.x / std::min(kNarrowestWidth, ref.x)));
  l.display_ = {pixels.x / l.scale_, pixels.y / l.scale_};
  for (float& v : insets) v = std::max(v, 0.0f) / l.scale_;
  l.safe_ = {insets[0], insets[1], std::max(l.display_.x - insets[2], insets[0] + 1),
             std::max(l.display_.y - insets[3], insets[1] + 1)};
  auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
  l.identity_ = near(l.display_.x, ref.x) && near(l.display_.y, ref.y) && near(l.safe_[0], 0) && near(l.safe_[1], 0) &&
                near(l.safe_[2], ref.x) && near(l.safe_[3], ref.y);
  return l;
}

Vec2 ScreenLayout::toDisplay(Vec2 p) const {
  if (identity_) return p;
  const Rect screen{0, 0, reference_.x, reference_.y};
  return {axisOf(screen, safe_, 0).map(p.x), axisOf(screen, safe_, 1).map(p.y)};
}

Vec2 ScreenLayout::toReference(Vec2 d) const {
  if (identity_) return d;
  const Rect screen{0, 0, reference_.x, reference_.y};
  return {axisOf(screen, safe_, 0).unmap(d.x), axisOf(screen, safe_, 1).unmap(d.y)};
}

ScreenLayout::Rect ScreenLayout::placeIn(const Rect& r, const Rect& container, const Rect& placed, const Rect& outer,
                                         const std::array<Anchor, 2>& anchor) const {
  Rect out{};
  for (int i = 0; i < 2; ++i) {
    const Axis a = axisOf(container, placed, i);
    const float size = r[i + 2] - r[i];
    const bool inside = r[i] >= container[i] - 0.5f && r[i + 2] <= container[i + 2] + 0.5f;
    if (inside && size >= kStretchShare * (container[i + 2] - container[i])) {
      // An edge on the container's edge goes to the outer edge (under the insets).
      out[i] = r[i] <= container[i] + 0.5f ? outer[i] : a.map(r[i]);
      out[i + 2] = r[i + 2] >= container[i + 2] - 0.5f ? outer[i + 2] : a.map(r[i + 2]);
    } else if (i == 1 && anchor[1] == Anchor::Auto && sideControl(r, container, placed)) {
      // A taller container: a control at its sides in the middle rows keeps
      // its distance to the bottom, above the controls there, where the
      // thumbs of a phone held upright reach; a block (a card, a list) keeps
      // its distance to the centre line, beside the block next to it.
      const bool block = size > (container[3] - container[1]) / 3;
      const float from = block ? (container[1] + container[3]) / 2 : container[1];
      const float to = block ? (placed[1] + placed[3]) / 2 : placed[1];
      out[1] = to + (r[1] - from);
      out[3] = to + (r[3] - from);
    } else {
      const float mid = a.mapAnchored((r[i] + r[i + 2]) / 2, anchor[i]);
      out[i] = mid - size / 2;
      out[i + 2] = mid + size / 2;
    }
  }
  return out;
}

ScreenLayout::Rect ScreenLayout::place(const RectWidget& w) const {
  const Rect r = w.rect();
  if (identity_) return r;
  if (const RectWidget* parent = parentWidget(w)) {
    const Rect placed = place(*parent);
    return placeIn(r, parent->rect(), placed, placed, w.anchor);
  }
  return placeIn(r, {0, 0, reference_.x, reference_.y}, safe_, {0, 0, display_.x, display_.y}, w.anchor);
}

Vec2 ScreenLayout::pointerAt(const RectWidget& w) const {
  const Rect r = place(w);
  return toReference({(r[0] + r[2]) / 2, (r[1] + r[3]) / 2});
}

}  // namespace fl
