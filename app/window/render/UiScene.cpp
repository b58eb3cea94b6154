#include "app/window/render/UiScene.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/kits/minimap/MiniMap.h"

namespace fl::window {

Color pressedShade(Color c) { return {c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, c.a}; }

Color disabledShade(Color c) {
  const float grey = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
  auto toward = [grey](float v) { return v + (grey * 0.8f - v) * 0.75f; };
  return {toward(c.r), toward(c.g), toward(c.b), c.a * 0.7f};
}

namespace {

void shadeStyle(SpriteStyle& s, Color (*f)(Color)) {
  s.top = f(s.top);
  s.bottom = f(s.bottom);
  s.border = f(s.border);
}

bool visibleRect(const std::array<float, 4>& r) { return r[2] - r[0] > 0.01f && r[3] - r[1] > 0.01f; }

// A picture whose corners are rounded to half its side is a disc.
UiItem mapItem(const kits::MiniMap& map, const UiItem& picture) {
  const auto& r = picture.rect;
  const bool round = picture.style.radius * 2 >= std::min(r[2] - r[0], r[3] - r[1]) * 0.98f;
  UiItem it;
  it.kind = UiItem::Kind::Map;
  it.widget = picture.widget;
  it.rect = r;
  it.layer = picture.layer;
  it.style = picture.style;
  it.map = mapPictureOf(map, r, round, picture.style.borderWidth);
  return it;
}

}  // namespace

std::vector<UiItem> collectUi(Engine& engine, const HeldObjects& held) {
  std::vector<UiItem> items;
  engine.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    const Button* button = o.getComponent<Button>();
    const bool pressed = button && held.count(&o) != 0;
    const bool disabled = button && !button->interactable;
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (const auto* image = dynamic_cast<const Image*>(c.get())) {
        UiItem it;
        it.widget = image;
        it.rect = image->rect();
        if (!visibleRect(it.rect) || image->color.a <= 0) continue;
        it.layer = image->layer;
        it.sprite = image->sprite.name;
        it.style = tinted(spriteStyleOf(image->sprite.name), image->color);
        it.tint = image->color;
        it.fillMethod = image->fillMethod;
        it.fill = image->fillAmount();
        it.pressed = pressed;
        it.disabled = disabled;
        if (pressed) {
          shadeStyle(it.style, pressedShade);
          it.tint = pressedShade(it.tint);
        }
        if (disabled) {
          shadeStyle(it.style, disabledShade);
          it.tint = disabledShade(it.tint);
        }
        items.push_back(std::move(it));
        if (const auto* map = o.getComponent<kits::MiniMap>(); map && map->enabled())
          items.push_back(mapItem(*map, items.back()));
      } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
        if (text->text.empty() || text->color.a <= 0 || text->fontSize <= 0) continue;
        UiItem it;
        it.kind = UiItem::Kind::Label;
        it.widget = text;
        it.rect = text->rect();
        it.layer = text->layer;
        it.text = text->text;
        it.tint = disabled ? disabledShade(text->color) : text->color;
        it.fontSize = text->fontSize;
        it.align = text->align;
        it.scale = std::fabs(o.lossyScale().y);
        if (it.scale <= 0.001f) continue;
        it.disabled = disabled;
        items.push_back(std::move(it));
      }
    }
  });
  std::stable_sort(items.begin(), items.end(), [](const UiItem& a, const UiItem& b) { return a.layer < b.layer; });
  return items;
}

}  // namespace fl::window
