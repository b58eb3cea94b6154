/*
 * Turns the live widgets of the engine into a sorted list of plain draw items. collectUi walks the
 * active objects, places their images and labels through the layout, and settles colours for
 * pressed, disabled and idle controls, so the renderer needs no knowledge of buttons. A minimap or
 * a caption becomes an extra item beside the widget it belongs to. A stable sort by layer at the
 * end keeps these neighbours and the scene order intact. The items hold plain pointers to widgets,
 * so the list is meant for the frame it was made in.
 */
#include "app/window/render/UiScene.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/PointerRouter.h"
#include "platform/kits/minimap/MiniMap.h"
#include "platform/kits/shooter/ShooterPlayer.h"
#include "platform/kits/touch/TouchButton.h"
#include "platform/kits/touch/TouchInput.h"

namespace fl::window {

Color pressedShade(Color c) { return {c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, c.a}; }

// Moves each channel three quarters of the way to a slightly darkened grey of the same brightness.
// Pure red has a grey of 0.3 and a target of 0.24, so it becomes 0.43, 0.18, 0.18.
Color disabledShade(Color c) {
  const float grey = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
  auto toward = [grey](float v) { return v + (grey * 0.8f - v) * 0.75f; };
  return {toward(c.r), toward(c.g), toward(c.b), c.a * 0.7f};
}

// Minutes are not split into hours: "3725" gives "62:05". Parsing must use up the whole text, so
// "12.5" or " 7" come back unchanged, as does a number too large for long long. Counts above 99
// hours are held there.
std::string clockFace(const std::string& seconds) {
  long long s = 0;
  const char* first = seconds.data();
  const char* last = first + seconds.size();
  const auto [end, error] = std::from_chars(first, last, s);
  if (seconds.empty() || error != std::errc() || end != last) return seconds;
  s = std::clamp(s, 0LL, 99LL * 60 * 60);
  const std::string ss = std::to_string(s % 60);
  return std::to_string(s / 60) + ":" + (ss.size() < 2 ? "0" : "") + ss;
}

namespace {

void shadeStyle(SpriteStyle& s, Color (*f)(Color)) {
  s.top = f(s.top);
  s.bottom = f(s.bottom);
  s.border = f(s.border);
}

// The weapon pick-up and drop controls while there is nothing to pick up
// or drop: drawn dimmed, as a button that takes no presses is.
bool idleControl(Engine& engine, const GameObject& o) {
  // Just two kinds of control can be idle, and the player is searched for after that test, so
  // other objects skip the search. With no player in the scene neither control is dimmed.
  const auto* b = o.getComponent<kits::TouchButton>();
  if (!b || (b->control != kits::touch::control::GunPickup && b->control != kits::touch::control::GunDrop)) return false;
  kits::ShooterPlayer* player = engine.findObjectOfType<kits::ShooterPlayer>();
  if (!player) return false;
  return b->control == kits::touch::control::GunPickup ? !player->arsenal().pickupInReach() : !player->arsenal().canDrop();
}

bool visibleRect(const std::array<float, 4>& r) { return r[2] - r[0] > 0.01f && r[3] - r[1] > 0.01f; }

// A picture whose corners are rounded to half its side is a disc.
UiItem mapItem(const kits::MiniMap& map, const UiItem& picture) {
  const auto& r = picture.rect;
  // The 2 percent of slack lets near misses count as round: a side of 100 with a radius of 49
  // gives 98 against 98.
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

// A label's caption: small and gold, just over the top of its box.
UiItem captionOf(const UiItem& label, const std::string& caption) {
  constexpr float kHeight = 20, kOverlap = 4;
  UiItem it = label;
  it.text = caption;
  it.fontSize = 15;
  it.tint = {0.984f, 0.714f, 0.169f, label.tint.a};
  if (label.disabled) it.tint = disabledShade(it.tint);
  // The caption overlaps the label's box a little, scaled with it: for a top of 200 and a scale of
  // 2 it spans 192 to 232.
  const float top = label.rect[3] - kOverlap * label.scale;
  it.rect = {label.rect[0], top, label.rect[2], top + kHeight * label.scale};
  return it;
}

}  // namespace

std::vector<UiItem> collectUi(Engine& engine, const HeldObjects& held) {
  std::vector<UiItem> items;
  const ScreenLayout& layout = engine.pointers().layout();
  engine.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    const Button* button = o.getComponent<Button>();
    const bool pressed = button && held.count(&o) != 0;
    const bool disabled = (button && !button->interactable) || idleControl(engine, o);
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (const auto* image = dynamic_cast<const Image*>(c.get())) {
        UiItem it;
        it.widget = image;
        it.rect = layout.place(*image);
        // Leaving here also skips the map below, so a minimap whose picture is hidden draws no
        // blips.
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
          // Pressed and disabled are separate tests, so both shades can apply, one on top of the
          // other.
          shadeStyle(it.style, pressedShade);
          it.tint = pressedShade(it.tint);
        }
        if (disabled) {
          shadeStyle(it.style, disabledShade);
          it.tint = disabledShade(it.tint);
        }
        // The item is moved away here, so the map reads it back from the list. It must follow
        // directly, on the same layer, to be drawn right over its picture.
        items.push_back(std::move(it));
        if (const auto* map = o.getComponent<kits::MiniMap>(); map && map->enabled())
          items.push_back(mapItem(*map, items.back()));
      } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
        if (text->text.empty() || text->color.a <= 0 || text->fontSize <= 0) continue;
        UiItem it;
        it.kind = UiItem::Kind::Label;
        it.widget = text;
        it.rect = layout.place(*text);
        it.layer = text->layer;
        it.text = text->clock ? clockFace(text->text) : text->text;
        it.tint = disabled ? disabledShade(text->color) : text->color;
        it.fontSize = text->fontSize;
        it.align = text->align;
        it.scale = std::fabs(o.lossyScale().y);
        if (it.scale <= 0.001f) continue;
        it.disabled = disabled;
        // The caption copies the label, so it has to be made before the move on the next line
        // empties it.
        if (!text->caption.empty()) items.push_back(captionOf(it, text->caption));
        items.push_back(std::move(it));
      }
    }
  });
  // Stability matters: equal layers must keep the order of the walk, or children could fall behind
  // parents and blips behind their map.
  std::stable_sort(items.begin(), items.end(), [](const UiItem& a, const UiItem& b) { return a.layer < b.layer; });
  return items;
}

}  // namespace fl::window
