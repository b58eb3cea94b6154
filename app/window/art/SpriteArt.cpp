/*
 * Turns a picture's name into a drawing style by looking for known words anywhere inside it, and
 * recolours a style under a tint. The name goes through lowerName first, then through a chain of
 * tests where the first match returns, so the order of the tests decides names that hold several
 * words. Helpers build the button and icon styles, and a name that matches nothing ends as a
 * panel. No state is kept between calls.
 */
#include "app/window/art/SpriteArt.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "app/window/art/AssetName.h"

namespace fl::window {

namespace {

bool has(const std::string& s, std::string_view word) { return s.find(word) != std::string::npos; }

Color rgb(int r, int g, int b, float a = 1) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }
Color scaled(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
// Moves each channel the share t of its way to 1 and leaves alpha alone; t = 0 changes nothing.
Color towardWhite(Color c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }

SpriteStyle button(Color base) {
  SpriteStyle s;
  s.look = SpriteLook::Button;
  // The base colour itself isn't used: the gradient runs from lighter than it to darker, with a
  // darker border still.
  s.top = towardWhite(base, 0.18f);
  s.bottom = scaled(base, 0.78f);
  s.border = scaled(base, 0.5f);
  s.radius = 14;
  s.borderWidth = 3;
  return s;
}

SpriteStyle icon(IconKind k) {
  SpriteStyle s;
  s.look = SpriteLook::Icon;
  s.icon = k;
  return s;
}

// Touch-control and icon words, checked before the generic shapes.
constexpr std::array<std::pair<std::string_view, IconKind>, 31> kIconWords{{
    {"btn_close", IconKind::Close}, {"close", IconKind::Close},     {"lock", IconKind::Lock},
    {"knob", IconKind::Knob},       {"stick", IconKind::Ring},      {"steer", IconKind::Ring},
    {"throttle", IconKind::ArrowUp}, {"brake", IconKind::ArrowDown}, {"check", IconKind::Check},
    {"tick", IconKind::Check},      {"icon_", IconKind::Gun},       {"gun_", IconKind::Gun},
    {"map", IconKind::Map},         {"sidebar", IconKind::Chevrons}, {"chevron", IconKind::Chevrons},
    {"fire", IconKind::Crosshair},  {"shoot", IconKind::Crosshair}, {"jump", IconKind::ArrowUp},
    {"crouch", IconKind::ArrowDown}, {"reload", IconKind::Reload},  {"run", IconKind::Run},
    {"sprint", IconKind::Run},      {"grenade", IconKind::Grenade}, {"gernade", IconKind::Grenade},
    {"pickup", IconKind::Plus},     {"drop", IconKind::Minus},      {"zoom", IconKind::Scope},
    {"scope", IconKind::Scope},     {"swap", IconKind::Swap},       {"pause", IconKind::Pause},
    {"star", IconKind::Star},
}};

SpriteStyle buttonFor(const std::string& n) {
  // The first group to match wins, so "btn_next_level" is green for "next" and never reaches the
  // blue of "level".
  if (has(n, "play") || has(n, "yes") || has(n, "_on") || has(n, "next") || has(n, "start") || has(n, "go") ||
      has(n, "accept") || has(n, "resume"))
    return button(rgb(67, 170, 72));
  if (has(n, "exit") || has(n, "_no") || has(n, "off") || has(n, "quit")) return button(rgb(206, 62, 50));
  if (has(n, "buy") || has(n, "shop") || has(n, "price")) return button(rgb(240, 146, 28));
  if (has(n, "back") || has(n, "home") || has(n, "menu")) return button(rgb(88, 102, 120));
  if (has(n, "level")) return button(rgb(52, 96, 158));
  return button(rgb(36, 118, 198));
}

}  // namespace

SpriteStyle spriteStyleOf(std::string_view rawName) {
  const std::string n = lowerName(rawName);
  // The other members keep their defaults: opaque white fill and a border of zero alpha.
  if (n.empty() || n == "white" || n == "none" || n == "solid") return {SpriteLook::Solid};
  // Tested ahead of buttons and panels, so "btn_selected" is an outline. Its fill has zero alpha
  // and lets the picture below show through.
  if (has(n, "frame") || has(n, "selected") || has(n, "outline") || has(n, "border")) {
    SpriteStyle s;
    s.look = SpriteLook::Frame;
    s.top = s.bottom = rgb(255, 255, 255, 0);
    s.border = rgb(255, 255, 255);
    s.radius = 12;
    s.borderWidth = 4;
    return s;
  }
  if (has(n, "dim") || has(n, "shade")) {
    SpriteStyle s{SpriteLook::Solid};
    s.top = s.bottom = rgb(0, 0, 0, 0.55f);
    return s;
  }
  // A name such as "coin_bar" must pass on to the bar test further down.
  if (has(n, "coin") && !has(n, "bar")) return icon(IconKind::Coin);
  // Ahead of the table, so "btn_change_map" shows the swap symbol and not the map.
  if (has(n, "change")) return icon(IconKind::Swap);
  // The table's order matters where one word holds another: "joystick" also contains "tick", and
  // gets its ring only because "stick" stands earlier. Likewise "sidebar" is taken here before the
  // test for "bar".
  for (const auto& [word, kind] : kIconWords)
    if (has(n, word)) return icon(kind);

  // Must come before the general bar test, which would also match "bar_back" and give it the light
  // fill.
  if (has(n, "bar_back") || has(n, "track")) {
    SpriteStyle s;
    s.look = SpriteLook::Bar;
    s.top = rgb(40, 44, 52, 0.9f);
    s.bottom = rgb(28, 30, 36, 0.9f);
    s.radius = 6;
    if (has(n, "track")) s.top.a = s.bottom.a = 0.25f;  // a touch area: faint
    return s;
  }
  // "loading_bg" is the loading screen's backdrop, not its bar.
  if ((has(n, "fill") || has(n, "bar") || has(n, "progress") || has(n, "loading")) && !has(n, "_bg")) {
    SpriteStyle s;
    s.look = SpriteLook::Bar;
    s.top = rgb(255, 255, 255);
    s.bottom = rgb(215, 215, 215);
    s.radius = 6;
    return s;
  }
  // Taken before the button test, so these names get this green with or without "btn", and carry
  // no symbol.
  if (has(n, "owned") || has(n, "equip")) return button(rgb(46, 160, 70));
  if (has(n, "btn") || has(n, "button")) {
    SpriteStyle s = buttonFor(n);
    // A symbol is laid over the shape already chosen: "btn_exit" is red with a cross,
    // "btn_setting" the default blue with a gear.
    if (has(n, "setting")) s.icon = IconKind::Gear;
    else if (has(n, "rate")) s.icon = IconKind::Star;
    else if (has(n, "more")) s.icon = IconKind::More;
    else if (has(n, "noads") || has(n, "remove")) s.icon = IconKind::NoAds;
    else if (has(n, "exit") || has(n, "quit")) s.icon = IconKind::Cross;
    else if (has(n, "back")) s.icon = IconKind::Back;
    else if (has(n, "brief")) s.icon = IconKind::Briefing;
    return s;
  }
  // A backdrop keeps a radius of 0 and no visible border. "panel_bg" is kept out and falls to the
  // rounded panel below.
  if (n == "menu_bg" || n == "levels_bg" || has(n, "background") || (has(n, "bg") && !has(n, "panel"))) {
    SpriteStyle s;
    s.look = SpriteLook::Panel;
    s.top = rgb(34, 58, 92);
    s.bottom = rgb(10, 16, 28);
    return s;
  }
  SpriteStyle s;  // panels, and any name not known
  s.look = SpriteLook::Panel;
  s.top = rgb(52, 62, 78);  // opaque: a dialog hides what lies under it
  s.bottom = rgb(30, 36, 46);
  s.border = rgb(110, 126, 150, 0.9f);
  s.radius = 16;
  s.borderWidth = 2;
  return s;
}

SpriteStyle tinted(const SpriteStyle& style, Color tint) {
  SpriteStyle s = style;
  // The small margin lets a colour that is white but for rounding count as untinted.
  const bool white = tint.r >= 0.999f && tint.g >= 0.999f && tint.b >= 0.999f;
  // Icons keep their own colours under a tint of whatever hue; only its alpha reaches them.
  if (white || style.look == SpriteLook::Icon) {
    s.top.a *= tint.a, s.bottom.a *= tint.a, s.border.a *= tint.a;
    return s;
  }
  const Color base{tint.r, tint.g, tint.b, 1};
  // The tint replaces the style's colour, while the alphas multiply: a style alpha of 0.9 under a
  // tint of 0.5 gives 0.45.
  s.top = {tint.r, tint.g, tint.b, style.top.a * tint.a};
  // A solid stays flat; other shapes darken towards the bottom.
  s.bottom = scaled(base, style.look == SpriteLook::Solid ? 1.0f : 0.86f);
  s.bottom.a = style.bottom.a * tint.a;
  const Color border = towardWhite(base, 0.3f);
  // A style without a border has alpha 0 here, and the product keeps it at 0.
  s.border = {border.r, border.g, border.b, style.border.a * tint.a};
  return s;
}

}  // namespace fl::window
