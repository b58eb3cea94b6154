// The guns' pictures: a silhouette per gun, picked by the picture's words,
// and the features that tell each gun from the others.
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "app/window/art/GunArt.h"
#include "app/window/art/SpriteArt.h"
#include "tests/support/CaseName.h"

namespace fl::window {
namespace {

struct ModelCase {
  const char* name;
  GunModel model;
};

class GunNames : public ::testing::TestWithParam<ModelCase> {};

TEST_P(GunNames, WordsPickTheSilhouette) {
  EXPECT_EQ(gunModelOf(GetParam().name), GetParam().model) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Shop, GunNames,
    ::testing::Values(ModelCase{"gun_pistol", GunModel::Pistol}, ModelCase{"icon_pistol", GunModel::Pistol},
                      ModelCase{"Gun_M1911", GunModel::Pistol}, ModelCase{"gun_ak47", GunModel::Ak47},
                      ModelCase{"icon_ak47", GunModel::Ak47}, ModelCase{"gun_mp5", GunModel::Mp5},
                      ModelCase{"icon_mp5", GunModel::Mp5}, ModelCase{"gun_shotgun", GunModel::Shotgun},
                      ModelCase{"icon_shotgun", GunModel::Shotgun}, ModelCase{"gun_m416", GunModel::M416},
                      ModelCase{"icon_m416", GunModel::M416}, ModelCase{"gun_sniper", GunModel::Sniper},
                      ModelCase{"icon_sniper", GunModel::Sniper}, ModelCase{"gun_rocket", GunModel::Rifle},
                      ModelCase{"icon_", GunModel::Rifle}, ModelCase{"", GunModel::Rifle}),
    [](const auto& p) { return fl::test::caseName(p.param.name); });

bool opaque(const Pixmap& p, int x, int y) { return p.at(x, y).a > 128; }

// The opaque part of a picture: its box, and how much lies in a region.
struct Silhouette {
  int left = INT_MAX, right = INT_MIN, top = INT_MAX;
  explicit Silhouette(const Pixmap& p) {
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (opaque(p, x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y);
  }
};

int opaqueIn(const Pixmap& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += opaque(p, x, y);
  return n;
}

// The middle of what is opaque in row y between x0 and x1.
float rowCentre(const Pixmap& p, int y, int x0, int x1) {
  float sum = 0;
  int n = 0;
  for (int x = x0; x < x1; ++x)
    if (opaque(p, x, y)) sum += static_cast<float>(x), ++n;
  return n ? sum / static_cast<float>(n) : -1;
}

constexpr std::array<const char*, 6> kGuns{"gun_pistol", "gun_ak47", "gun_mp5", "gun_shotgun", "gun_m416", "gun_sniper"};

Pixmap gun(const char* name) { return makeIcon(IconKind::Gun, name); }

TEST(GunPictures, TheSixGunsAndTheRifleDifferPairwiseAndTheShopListSharesThem) {
  std::vector<Pixmap> pictures;
  for (const char* name : kGuns) pictures.push_back(gun(name));
  pictures.push_back(gun("gun_rocket"));
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j) {
      int differing = 0;
      for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) differing += opaque(pictures[i], x, y) != opaque(pictures[j], x, y);
      EXPECT_GT(differing, 400) << "picture " << i << " and " << j << " have nearly the same outline";
    }
  for (const char* name : kGuns) {
    const std::string listName = std::string("icon_") + (name + 4);
    EXPECT_EQ(gun(name).rgba, makeIcon(IconKind::Gun, listName).rgba) << listName;
  }
}

TEST(GunPictures, EachGunShowsItsFeatures) {
  const Pixmap pistol = gun("gun_pistol"), ak = gun("gun_ak47"), mp5 = gun("gun_mp5"), shotgun = gun("gun_shotgun"),
               m416 = gun("gun_m416"), sniper = gun("gun_sniper");
  const auto length = [](const Pixmap& p) { return Silhouette(p).right - Silhouette(p).left; };
  // Short guns are short; the pistol has no stock behind its grip.
  EXPECT_LT(length(pistol), 80);
  EXPECT_GT(Silhouette(pistol).left, 20) << "a stock on the pistol";
  for (const Pixmap* p : {&ak, &shotgun, &m416, &sniper}) EXPECT_GT(length(*p), length(mp5) + 10);
  EXPECT_GT(length(mp5), length(pistol) + 10);
  // The long barrels reach the edge.
  EXPECT_GE(Silhouette(shotgun).right, 124);
  EXPECT_GE(Silhouette(sniper).right, 124);
  // The sniper's scope stands above every other gun.
  for (const Pixmap* p : {&pistol, &ak, &mp5, &shotgun, &m416}) EXPECT_LT(Silhouette(sniper).top + 6, Silhouette(*p).top);
  // Magazines hang below the middle; the shotgun has none.
  EXPECT_EQ(opaqueIn(shotgun, 50, 72, 110, 128), 0);
  for (const Pixmap* p : {&ak, &mp5, &m416}) EXPECT_GT(opaqueIn(*p, 50, 72, 110, 128), 150);
  // The AK's magazine curves forward; the M416's and MP5's go straight down.
  EXPECT_GT(rowCentre(ak, 92, 54, 100) - rowCentre(ak, 66, 54, 100), 10);
  EXPECT_NEAR(rowCentre(m416, 92, 54, 100), rowCentre(m416, 66, 54, 100), 3);
  EXPECT_NEAR(rowCentre(mp5, 92, 54, 100), rowCentre(mp5, 66, 54, 100), 6);
  // A wooden stock behind the AK's receiver.
  const Rgba stock = ak.at(14, 58);
  EXPECT_GT(stock.r, stock.b + 60) << "the AK's stock is not wood-toned";
  // The M416's rail: teeth along the top, gaps between them.
  int teeth = 0;
  for (int x = 36; x < 104; ++x) teeth += opaque(m416, x, 37) && !opaque(m416, x - 1, 37);
  EXPECT_GE(teeth, 8);
}

}  // namespace
}  // namespace fl::window
