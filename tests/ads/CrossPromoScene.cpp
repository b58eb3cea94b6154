/*
 * Produces what the cross-promotion tests feed the tile, and the scene it lives in: list feeds as
 * JSON, PNG bytes, and engine settings that point the sheet and probe addresses at the loopback
 * server. Constructing a TileScene only wires objects, so a test can still change settings before
 * run() activates the behaviour. run() then alternates frames with waits for downloads and
 * background jobs, which keeps results independent of how fast the loopback answers.
 */
#include "tests/ads/CrossPromoScene.h"

#include <nlohmann/json.hpp>

#include "ads/PictureCache.h"
#include "platform/net/BackgroundJob.h"
#include "platform/net/WebClient.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace crosspromo_test {

// Member order is part of the format, hence ordered_json, which keeps insertion order where plain
// nlohmann::json sorts its keys. With six members ahead of them, the cells of a three-column row
// land at positions 6, 7 and 8, counted from 0.
std::string feedOf(const std::vector<Row>& rows) {
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  int n = 0;
  for (const Row& row : rows) {
    nlohmann::ordered_json e;
    const std::string id = "https://sheets.test/feeds/list/key/od6/public/values/r" + std::to_string(++n);
    e["id"] = {{"$t", id}};
    e["updated"] = {{"$t", "2019-05-01T10:00:00.000Z"}};
    e["category"] = nlohmann::ordered_json::array({{{"scheme", "http://schemas.test/spreadsheets/2006"}}});
    e["title"] = {{"type", "text"}, {"$t", row.empty() ? "" : row[0]}};
    e["content"] = {{"type", "text"}, {"$t", "TRUE"}};  // never read: the flag is found by position
    e["link"] = nlohmann::ordered_json::array({{{"rel", "self"}, {"href", id}}});
    for (size_t c = 0; c < row.size(); ++c) e["gsx$col" + std::to_string(c)] = {{"$t", row[c]}};
    entries.push_back(std::move(e));
  }
  nlohmann::ordered_json doc;
  doc["version"] = "1.0";
  doc["feed"]["title"] = {{"$t", "Sheet1"}};
  doc["feed"]["entry"] = std::move(entries);
  return doc.dump();
}

std::string pngOf(int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 200);
  std::string out;
  // stb takes a plain function pointer, so the lambda captures nothing and reaches the output
  // string through the context argument.
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  // The stride is in bytes: a width of 3 gives rows of 12.
  EXPECT_NE(stbi_write_png_to_func(append, &out, width, height, 4, pixels.data(), width * 4), 0);
  return out;
}

std::string pngOfWidth(int width) { return pngOf(width, 1); }

fl::EngineConfig configFor(const fl::test::HttpTestServer& server, uint64_t seed) {
  fl::EngineConfig config;
  config.seed = seed;
  config.settings.set("crosspromo.sheetHost", server.url(""));
  config.settings.set("crosspromo.probeUrl", server.url("/probe"));
  config.settings.set("crosspromo.probeMarker", kMarker);
  config.settings.set("store.host", "https://store.test");
  config.settings.set("web.connectTimeout", "5");
  config.settings.set("web.totalTimeout", "10");
  return config;
}

std::string feedPath(const std::string& encodedSheetId) {
  return "/feeds/list/" + encodedSheetId + "/od6/public/values";
}

TileScene::TileScene(const fl::test::HttpTestServer& server, uint64_t seed) : t(configFor(server, seed)) {
  promo = &t.make<CrossPromoGoogleSheet>("Promo");
  fl::GameObject& tileObject = t.object("Tile");
  tile = &tileObject.addComponent<fl::Image>();
  tileObject.addComponent<fl::Button>().onClick.push_back({promo, "OnClickButton", {}});
  // Starts inactive, so tileShown() stays false until something activates it.
  badge = &t.object("Badge", &tileObject, false);
  badge->addComponent<fl::Image>();
  promo->Web_image = tile;
  promo->Android = fl::Sprite{"badge_android"};
}

// Both fields are set before activation, because activation starts the load. A failed ASSERT here
// leaves run() but not the calling test, which carries on with its own checks.
void TileScene::run(std::string sheetId, int columns) {
  promo->SheetID = std::move(sheetId);
  promo->noOfColumns = columns;
  promo->gameObject().setActive(true);
  // Scene start (probe, feed download begins), then one frame per download
  // and one per decode off the main thread.
  for (int frame = 0; frame < 6; ++frame) {
    t.step();
    ASSERT_TRUE(t->web().waitIdle(20)) << "a download did not finish";
    ASSERT_TRUE(fl::net::background::waitIdle(20)) << "a decode did not finish";
  }
}

int TileScene::shownWidth() const {
  // The sprite's name doubles as the cache key; a sprite whose picture is not in the cache counts
  // as showing none.
  PictureCache::PicturePtr p = PictureCache::find(tile->sprite.name);
  return tile->sprite.isSet() && p ? p->width : 0;
}

}  // namespace crosspromo_test
