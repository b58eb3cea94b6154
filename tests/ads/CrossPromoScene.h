#pragma once

// A cross-promotion tile on its own, against a loopback server that plays
// the sheet service, the probe page and the picture host.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ads/CrossPromoGoogleSheet.h"
#include "platform/engine/Widgets.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestEngine.h"

namespace crosspromo_test {

using Row = std::vector<std::string>;

// A list feed as the sheet service publishes it: six members of its own per
// entry, then one member per column.
std::string feedOf(const std::vector<Row>& rows);
// A w x 1 PNG, so the width tells which picture arrived.
std::string pngOfWidth(int width);
// A plain w x h PNG.
std::string pngOf(int width, int height);

inline constexpr const char* kMarker = "schema.org/WebPage";
inline constexpr const char* kProbePage =
    "<!doctype html><html itemscope=\"\" itemtype=\"http://schema.org/WebPage\" lang=\"en\"><head></head></html>";

fl::EngineConfig configFor(const fl::test::HttpTestServer& server, uint64_t seed = 0x5EEDF1AEull);

// The tile's objects: Promo (the behaviour) and Tile (Image + Button) with
// its inactive Badge child.
struct TileScene {
  explicit TileScene(const fl::test::HttpTestServer& server, uint64_t seed = 0x5EEDF1AEull);

  // Activates the behaviour and runs frames, letting every download finish
  // before the next, until the load is over.
  void run(std::string sheetId = "sheet1", int columns = 3);
  bool tileShown() const { return tile->enabled() && badge->activeSelf(); }
  // Width of the picture the tile shows; 0 when it shows none.
  int shownWidth() const;

  fl::test::TestEngine t;
  CrossPromoGoogleSheet* promo = nullptr;
  fl::Image* tile = nullptr;
  fl::GameObject* badge = nullptr;
};

std::string feedPath(const std::string& encodedSheetId = "sheet1");

// A fresh server per test; the probe page answers with the marker by default.
class CrossPromoTest : public ::testing::Test {
 protected:
  void SetUp() override { server.serveFixed("/probe", 200, kProbePage, "text/html"); }
  void serveFeed(const std::vector<Row>& rows, const std::string& sheet = "sheet1") {
    server.serveFixed(feedPath(sheet), 200, feedOf(rows), "application/json");
  }
  std::string pic(const std::string& name) const { return server.url("/pic/" + name); }
  void servePicture(const std::string& name, int width) {
    server.serveFixed("/pic/" + name, 200, pngOfWidth(width), "image/png");
  }

  fl::test::HttpTestServer server;
};

}  // namespace crosspromo_test
