#include "app/window/art/GunArt.h"

#include <cctype>
#include <string>
#include <utility>

#include "app/window/art/AssetName.h"

namespace fl::window {

namespace {

constexpr Rgba kBody{44, 46, 52, 255};
constexpr Rgba kEdge{150, 154, 162, 255};  // light catching the top
constexpr Rgba kWood{150, 92, 44, 255};
constexpr Rgba kWoodDark{112, 66, 30, 255};

// A pistol grip under the receiver at x, raked back like a hand holds it.
void grip(Canvas& c, float x, float top) {
  c.polygon(std::array<std::array<float, 2>, 4>{{{x, top}, {x + 12, top}, {x + 8, top + 26}, {x - 4, top + 24}}}, 1,
            kBody);
}

void pistol(Canvas& c) {
  c.box(28, 40, 102, 58, 3, kBody);  // slide
  for (float x = 34; x < 50; x += 4) c.segment(x, 43, x, 55, 1.5f, kEdge);  // grip serrations on the slide
  c.box(98, 36, 102, 41, 1, kBody);  // front sight
  c.box(42, 56, 96, 64, 2, kBody);   // frame
  c.ring(68, 66, 7, 3.5f, kBody);    // trigger guard
  const std::array<std::array<float, 2>, 4> handle{{{36, 58}, {58, 58}, {52, 108}, {28, 106}}};
  c.polygon(handle, 1, kBody);
  c.polygon(std::array<std::array<float, 2>, 4>{{{39, 66}, {53, 66}, {49, 98}, {33, 97}}}, 0, kWood);
  c.segment(30, 41, 100, 41, 2, kEdge);
}

void ak47(Canvas& c) {
  c.polygon(std::array<std::array<float, 2>, 4>{{{2, 50}, {34, 49}, {34, 61}, {4, 76}}}, 1, kWood);  // stock
  c.box(32, 46, 86, 62, 3, kBody);       // receiver
  c.box(84, 48, 104, 60, 3, kWood);      // handguard
  c.box(84, 44, 106, 48, 1, kBody);      // gas tube
  c.box(102, 51, 124, 55, 1, kBody);     // barrel
  c.box(113, 42, 117, 52, 1, kBody);     // front sight
  grip(c, 40, 60);
  // The curved magazine, bending forward.
  const std::array<std::array<float, 2>, 8> mag{
      {{58, 60}, {72, 60}, {75, 72}, {81, 84}, {90, 95}, {80, 102}, {70, 90}, {63, 76}}};
  c.polygon(mag, 1, kWoodDark);
  c.polygon(mag, -2, kBody);
  c.segment(34, 47, 84, 47, 2, kEdge);
}

void mp5(Canvas& c) {
  c.box(12, 46, 32, 51, 1, kBody);   // slim stock
  c.box(10, 46, 16, 66, 2, kBody);
  c.box(30, 44, 84, 58, 5, kBody);   // round receiver
  c.box(78, 45, 100, 62, 6, kBody);  // thick handguard
  c.box(98, 49, 110, 54, 1, kBody);  // short barrel
  c.box(40, 38, 46, 44, 1, kBody);   // rear sight
  c.box(92, 38, 96, 45, 1, kBody);   // front sight
  grip(c, 38, 56);
  // A straight magazine, narrow and slightly forward.
  c.polygon(std::array<std::array<float, 2>, 4>{{{62, 56}, {71, 56}, {76, 96}, {67, 96}}}, 1, kBody);
  c.segment(32, 45, 82, 45, 2, kEdge);
}

void shotgun(Canvas& c) {
  c.polygon(std::array<std::array<float, 2>, 5>{{{2, 50}, {32, 45}, {34, 60}, {22, 64}, {4, 72}}}, 1, kBody);  // stock
  c.box(30, 44, 58, 60, 3, kBody);     // receiver
  c.ring(44, 63, 5, 3, kBody);         // trigger guard
  c.box(56, 45, 126, 51, 1, kBody);    // long barrel
  c.box(56, 52, 112, 57, 1, kBody);    // tube under it
  c.box(70, 50, 100, 62, 4, kWoodDark);  // pump
  for (float x = 75; x < 98; x += 5) c.segment(x, 52, x, 60, 1.5f, kWood);
  c.disc(122, 44, 2, kBody);           // bead sight
  c.segment(32, 45, 124, 45, 2, kEdge);
}

void m416(Canvas& c) {
  c.box(2, 46, 20, 66, 3, kBody);    // collapsible stock
  c.box(18, 48, 34, 55, 1, kBody);   // buffer tube
  c.box(32, 44, 88, 60, 2, kBody);   // receiver
  c.box(86, 45, 108, 59, 2, kBody);  // handguard
  c.box(106, 50, 118, 54, 1, kBody);
  c.box(116, 47, 125, 57, 1, kBody);  // flash hider
  // The rail along the top: a bar with teeth.
  c.box(34, 39, 106, 44, 1, kBody);
  for (float x = 35; x < 105; x += 6) c.box(x, 35, x + 3, 40, 0.5f, kBody);
  grip(c, 40, 58);
  c.box(56, 60, 69, 96, 2, kBody);  // straight magazine
  c.segment(34, 45, 106, 45, 2, kEdge);
}

void sniper(Canvas& c) {
  c.polygon(std::array<std::array<float, 2>, 6>{{{2, 48}, {38, 46}, {38, 60}, {22, 60}, {16, 70}, {4, 76}}}, 1,
            kBody);                   // stock with a thumbhole drop
  c.box(36, 46, 80, 60, 3, kBody);    // receiver
  c.box(78, 50, 127, 54, 1, kBody);   // long barrel
  c.segment(62, 58, 68, 66, 3, kBody);  // bolt handle
  c.disc(69, 67, 3, kBody);
  grip(c, 44, 58);
  // The scope on top: a tube on two mounts, wide at both ends.
  c.box(50, 37, 54, 47, 1, kBody);
  c.box(68, 37, 72, 47, 1, kBody);
  c.box(40, 30, 84, 38, 4, kBody);
  c.box(34, 27, 46, 41, 3, kBody);
  c.box(78, 26, 90, 42, 3, kBody);
  c.segment(42, 31, 82, 31, 2, kEdge);
  // A folded bipod under the barrel.
  c.segment(98, 55, 92, 76, 2.5f, kBody);
  c.segment(100, 55, 104, 76, 2.5f, kBody);
}

void rifle(Canvas& c) {
  c.box(10, 44, 106, 62, 3, kBody);  // receiver and barrel
  c.box(96, 48, 124, 56, 2, kBody);  // muzzle
  c.box(18, 60, 44, 96, 4, kBody);   // grip
  c.box(56, 60, 70, 100, 3, kBody);  // magazine
  c.box(2, 46, 14, 70, 3, kBody);    // stock
  c.segment(14, 46, 110, 46, 2, kEdge);
}

}  // namespace

GunModel gunModelOf(std::string_view rawName) {
  const std::string n = lowerName(rawName);
  constexpr std::pair<std::string_view, GunModel> kWords[] = {
      {"pistol", GunModel::Pistol}, {"m1911", GunModel::Pistol},   {"ak47", GunModel::Ak47},
      {"ak-47", GunModel::Ak47},    {"mp5", GunModel::Mp5},        {"shotgun", GunModel::Shotgun},
      {"m416", GunModel::M416},     {"sniper", GunModel::Sniper},
  };
  for (const auto& [word, model] : kWords)
    if (n.find(word) != std::string::npos) return model;
  return GunModel::Rifle;
}

void paintGun(Canvas& c, GunModel model) {
  switch (model) {
    case GunModel::Pistol: pistol(c); return;
    case GunModel::Ak47: ak47(c); return;
    case GunModel::Mp5: mp5(c); return;
    case GunModel::Shotgun: shotgun(c); return;
    case GunModel::M416: m416(c); return;
    case GunModel::Sniper: sniper(c); return;
    case GunModel::Rifle: break;
  }
  rifle(c);
}

}  // namespace fl::window
