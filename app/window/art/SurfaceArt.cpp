/*
 * Paints a square texture pixel by pixel from nothing but its name. makeSurface turns the name
 * into a kind through the word table, the kind into a painter through painterFor, then calls that
 * painter for each pixel with a seed and a phase. The painters share one signature and keep
 * nothing between calls, so the order of the loop does not matter. A new kind needs a painter, a
 * case in painterFor and a word that leads to it.
 */
#include "app/window/art/SurfaceArt.h"

#include <array>
#include <cctype>
#include <cmath>
#include <utility>

#include "app/window/art/AssetName.h"

namespace fl::window {

namespace {

// Words in the name, in order of priority.
constexpr std::array<std::pair<std::string_view, SurfaceKind>, 21> kSurfaceWords{{
    {"water", SurfaceKind::Water},     {"checker", SurfaceKind::Checker}, {"brick", SurfaceKind::Bricks},
    {"wall", SurfaceKind::Bricks},     {"grass", SurfaceKind::Grass},     {"terrain", SurfaceKind::Grass},
    {"metal", SurfaceKind::Metal},     {"gun", SurfaceKind::Metal},       {"steel", SurfaceKind::Metal},
    {"concrete", SurfaceKind::Concrete}, {"sand", SurfaceKind::Sand},     {"desert", SurfaceKind::Sand},
    {"wood", SurfaceKind::Wood},       {"crate", SurfaceKind::Wood},      {"road", SurfaceKind::Road},
    {"asphalt", SurfaceKind::Road},    {"rock", SurfaceKind::Rock},       {"stone", SurfaceKind::Rock},
    {"camo", SurfaceKind::Camo},       {"roof", SurfaceKind::Roof},       {"tile", SurfaceKind::Tiles},
}};

// Reads the last character alone: "water2" gives 2, "water12" also gives 2, and "water" gives 0.
// The cast is needed because isdigit is undefined for a negative char.
int waterPhase(std::string_view name) {
  if (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) return name.back() - '0';
  return 0;
}

using SurfacePainter = Rgba (*)(int x, int y, uint32_t seed, int phase);

Rgba plain(int x, int y, uint32_t seed, int) {
  const float n = 0.92f + 0.08f * valueNoise(x / 8.0f, y / 8.0f, 16, seed);
  return {toByte(n), toByte(n), toByte(n), 255};
}

Rgba checker(int x, int y, uint32_t, int) {
  // Eight squares of 16 pixels fit across, an even number, so the alternation carries on over the
  // texture's edge. Pixel (0, 0) is dark, (16, 0) light.
  const bool dark = ((x / 16) + (y / 16)) % 2 == 0;
  return dark ? Rgba{70, 70, 76, 255} : Rgba{225, 225, 230, 255};
}

Rgba bricks(int x, int y, uint32_t seed, int) {
  const int row = y / 16, offset = (row % 2) * 16;
  // Odd rows are shifted by half a brick. Pixel (20, 20) is in row 1, so bx is 36 % 32 = 4 and by
  // is 4: past the two mortar pixels, inside a brick.
  const int bx = (x + offset) % 32, by = y % 16;
  if (bx < 2 || by < 2) return {200, 196, 186, 255};  // mortar
  const float n = hashNoise((x + offset) / 32, row, seed) * 0.25f + valueNoise(x / 4.0f, y / 4.0f, 32, seed) * 0.1f;
  return shade({172, 74, 52, 255}, 0.8f + n);
}

Rgba grass(int x, int y, uint32_t seed, int) {
  // The three weights sum to 1, and each layer has its own seed so that their patterns do not line
  // up.
  const float n = valueNoise(x / 16.0f, y / 16.0f, 8, seed) * 0.5f + valueNoise(x / 4.0f, y / 4.0f, 32, seed + 1) * 0.3f +
                  hashNoise(x, y, seed + 2) * 0.2f;
  return mix({52, 104, 38, 255}, {118, 170, 64, 255}, n);
}

Rgba water(int x, int y, uint32_t seed, int phase) {
  // 2.1 radians is about a third of a turn, which spaces phases 0, 1 and 2 evenly round the wave.
  const float p = static_cast<float>(phase) * 2.1f;
  // Over 128 pixels the wave makes two whole turns along x and one along y, so it meets itself at
  // the edges.
  const float w = std::sin((x + y * 0.5f) * 2 * 3.14159265f / 64.0f + p) * 0.5f + 0.5f;
  const float n = valueNoise(x / 8.0f + phase, y / 8.0f, 16, seed) * 0.4f;
  return mix({24, 70, 140, 255}, {90, 160, 215, 255}, w * 0.6f + n);
}

Rgba metal(int x, int y, uint32_t seed, int) {
  // Steps of 32 pixels along x against 1.5 along y stretch the noise into horizontal streaks.
  const float brushed = valueNoise(x / 32.0f, y / 1.5f, 4, seed) * 0.15f;
  const bool seam = (x % 64) < 1 || (y % 64) < 1;
  return shade({178, 182, 190, 255}, (seam ? 0.6f : 0.85f) + brushed);
}

Rgba concrete(int x, int y, uint32_t seed, int) {
  const float n = valueNoise(x / 8.0f, y / 8.0f, 16, seed) * 0.2f + hashNoise(x, y, seed) * 0.1f;
  return shade({168, 166, 160, 255}, 0.8f + n);
}

Rgba sand(int x, int y, uint32_t seed, int) {
  const float n = valueNoise(x / 16.0f, y / 16.0f, 8, seed) * 0.2f + hashNoise(x, y, seed) * 0.15f;
  return shade({214, 190, 138, 255}, 0.85f + n);
}

Rgba wood(int x, int y, uint32_t seed, int) {
  const int plank = y / 32;
  // The sine makes 20 whole waves across the width, so it joins at the sides. The noise bends it,
  // and adding the plank number to the seed bends each plank differently.
  const float grain =
      std::sin(x * 3.14159265f * 40 / kSurfaceSize + valueNoise(x / 16.0f, y / 4.0f, 8, seed + plank) * 6) * 0.5f + 0.5f;
  const bool gap = y % 32 < 2;
  return gap ? Rgba{70, 44, 24, 255} : mix({128, 84, 46, 255}, {170, 118, 70, 255}, grain);
}

Rgba road(int x, int y, uint32_t seed, int) {
  const float n = hashNoise(x, y, seed) * 0.25f + valueNoise(x / 8.0f, y / 8.0f, 16, seed) * 0.1f;
  // Columns 62 to 66, painted for 36 rows out of every 64: two dashes in a texture.
  const bool stripe = std::abs(x - 64) < 3 && (y % 64) < 36;
  return stripe ? Rgba{230, 210, 90, 255} : shade({70, 72, 76, 255}, 0.85f + n);
}

Rgba rock(int x, int y, uint32_t seed, int) {
  const float n = valueNoise(x / 24.0f, y / 24.0f, 5, seed) * 0.5f + valueNoise(x / 6.0f, y / 6.0f, 21, seed + 3) * 0.3f;
  return mix({96, 92, 86, 255}, {160, 154, 146, 255}, n);
}

Rgba camo(int x, int y, uint32_t seed, int) {
  const float n = valueNoise(x / 20.0f, y / 20.0f, 6, seed) + valueNoise(x / 7.0f, y / 7.0f, 18, seed + 5) * 0.4f;
  if (n < 0.55f) return {72, 84, 48, 255};
  if (n < 0.85f) return {110, 100, 64, 255};
  return {44, 48, 34, 255};
}

Rgba dirt(int x, int y, uint32_t seed, int) {
  const float n = valueNoise(x / 12.0f, y / 12.0f, 11, seed) * 0.3f + hashNoise(x, y, seed) * 0.15f;
  return shade({120, 90, 60, 255}, 0.8f + n);
}

Rgba tiles(int x, int y, uint32_t seed, int) {
  if (x % 32 < 2 || y % 32 < 2) return {120, 120, 120, 255};
  return shade({220, 218, 210, 255}, 0.92f + hashNoise(x / 32, y / 32, seed) * 0.08f);
}

// Rows of overlapping tiles, each row's lower edge in shadow.
Rgba roof(int x, int y, uint32_t seed, int) {
  const int row = y / 16, offset = (row % 2) * 8;
  const int tx = (x + offset) % 16, ty = y % 16;
  // Brightness falls gently from 1.0 at ty 0 to 0.82 at ty 12, then drops to 0.62 for the last
  // three pixel rows.
  const float edge = ty > 12 ? 0.62f : 1.0f - 0.015f * static_cast<float>(ty);
  const float gap = tx < 1 ? 0.7f : 1.0f;
  const float n = hashNoise((x + offset) / 16, row, seed) * 0.18f + hashNoise(x, y, seed + 1) * 0.06f;
  return shade({150, 78, 58, 255}, (0.8f + n) * edge * gap);
}

SurfacePainter painterFor(SurfaceKind k) {
  // There is no default case, so a compiler that checks switches over enums can point out a kind
  // without a painter.
  switch (k) {
    case SurfaceKind::Checker: return checker;
    case SurfaceKind::Bricks: return bricks;
    case SurfaceKind::Grass: return grass;
    case SurfaceKind::Water: return water;
    case SurfaceKind::Metal: return metal;
    case SurfaceKind::Concrete: return concrete;
    case SurfaceKind::Sand: return sand;
    case SurfaceKind::Wood: return wood;
    case SurfaceKind::Road: return road;
    case SurfaceKind::Rock: return rock;
    case SurfaceKind::Camo: return camo;
    case SurfaceKind::Dirt: return dirt;
    case SurfaceKind::Tiles: return tiles;
    case SurfaceKind::Roof: return roof;
    case SurfaceKind::Plain: break;
  }
  return plain;
}

}  // namespace

SurfaceKind surfaceKindOf(std::string_view name) {
  const std::string n = lowerName(name);
  // The table's order decides, not the place of the word in the name: "rock_wall" is Bricks,
  // because "wall" stands before "rock" in the table.
  for (const auto& [word, kind] : kSurfaceWords)
    if (n.find(word) != std::string::npos) return kind;
  // Tried after the whole table, so "dirt_road" is Road, not Dirt.
  if (n.find("dirt") != std::string::npos || n.find("mud") != std::string::npos) return SurfaceKind::Dirt;
  return SurfaceKind::Plain;
}

Pixmap makeSurface(std::string_view name) {
  const SurfaceKind kind = surfaceKindOf(name);
  const SurfacePainter paint = painterFor(kind);
  // Water's seed is masked to 0, so that all its frames share one noise pattern and differ by
  // phase alone. With a seed from the full name, the pattern would jump from frame to frame.
  const uint32_t seed = nameSeed(name.data(), name.size()) & (kind == SurfaceKind::Water ? 0 : ~0u);
  const int phase = kind == SurfaceKind::Water ? waterPhase(name) : 0;
  Pixmap p(kSurfaceSize, kSurfaceSize);
  for (int y = 0; y < kSurfaceSize; ++y)
    for (int x = 0; x < kSurfaceSize; ++x) p.set(x, y, paint(x, y, seed, phase));
  return p;
}

}  // namespace fl::window
