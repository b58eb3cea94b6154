// Costs of the web layer on this machine: the blocking probe the game makes
// at a scene start (over loopback, so only our own and the library's
// overhead), a background download, a feed-shaped JSON parse with positional
// reads, and decoding a promotional picture.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/net/JsonValue.h"
#include "platform/net/Picture.h"
#include "platform/net/WebClient.h"
#include "tests/support/HttpTestServer.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// The page is 50 MiB (50u << 20 is 52,428,800 bytes) against an 80-byte buffer, so the figure
// shows the cost of opening a response, taking its head and dropping the rest.
void BM_ProbeFirst80BytesOfLargePage(benchmark::State& state) {
  fl::test::HttpTestServer server;
  server.serveGenerated("/page", 50u << 20);
  const std::string url = server.url("/page");
  char buf[80];
  for (auto _ : state) {
    fl::net::Response r = fl::net::HttpClient::get(url);
    benchmark::DoNotOptimize(r.read(buf, sizeof buf));
    // Timed on purpose: giving up the unread remainder is part of what a probe costs.
    r.close();
  }
}
BENCHMARK(BM_ProbeFirst80BytesOfLargePage)->Unit(benchmark::kMicrosecond);

void BM_DownloadSmallPage(benchmark::State& state) {
  fl::test::HttpTestServer server;
  server.serveFixed("/page", 200, std::string(2048, 'x'));
  const std::string url = server.url("/page");
  // One client serves all iterations, so making it stays out of the timing.
  fl::net::WebClient client;
  for (auto _ : state) {
    auto d = client.start(url);
    // Must come before text(), since the download runs in the background and may be unfinished
    // when start returns.
    client.waitIdle(10);
    benchmark::DoNotOptimize(d->text().size());
  }
}
BENCHMARK(BM_DownloadSmallPage)->Unit(benchmark::kMicrosecond);

// The order of members matters, because the reader below picks one by position: counting from 0,
// gsx$picture is 6, gsx$id is 7 and gsx$on is 8. A member added ahead of gsx$on shifts it.
std::string feed(int entries) {
  std::string text = R"({"feed": {"entry": [)";
  for (int i = 0; i < entries; ++i) {
    if (i) text += ",";
    text += R"({"id": {"$t": "x"}, "updated": {"$t": "2020"}, "category": [{"scheme": "s"}], "title": {"$t": "t"},)"
            R"("content": {"$t": "c"}, "link": [{"rel": "self"}], "gsx$picture": {"$t": "http://pics.test/)" +
            std::to_string(i) + R"(.png"}, "gsx$id": {"$t": "com.game.)" + std::to_string(i) +
            R"("}, "gsx$on": {"$t": "TRUE"}})";
  }
  return text + "]}}";
}

void BM_ParseFeedAndReadByPosition(benchmark::State& state) {
  const std::string text = feed(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto doc = fl::net::JsonValue::parse(text);
    const fl::net::JsonValue entries = doc->root()["feed"]["entry"];
    std::size_t enabled = 0;
    // Each match adds 1. The generated entries all say TRUE, so the sum equals the entry count.
    for (std::size_t i = 0; i < entries.count(); ++i) enabled += entries.at(i).at(8)["$t"].text() == "TRUE";
    benchmark::DoNotOptimize(enabled);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseFeedAndReadByPosition)->Arg(10)->Arg(200);

void BM_DecodePng(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  // Four bytes per pixel: 262,144 for side 256, 4,194,304 for side 1024. The cast comes first so
  // the whole product is computed in size_t.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 4);
  // Varied bytes (0, 4, 8, 13, 17, ...) cut to 8 bits, so the picture is not one flat colour that
  // packs to almost nothing.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 31 / 7);
  std::vector<std::uint8_t> png;
  // The encoder passes its output to the callback, which appends it to png through the context
  // pointer. This runs before the loop, so only decoding is timed.
  stbi_write_png_to_func(
      [](void* c, void* d, int n) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(c);
        out->insert(out->end(), static_cast<std::uint8_t*>(d), static_cast<std::uint8_t*>(d) + n);
      },
      &png, side, side, 4, pixels.data(), side * 4);
  for (auto _ : state) benchmark::DoNotOptimize(fl::net::decodePicture(png));
}
BENCHMARK(BM_DecodePng)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
