// The driver on a socket and the size of recordings.
//
// BM_TcpRoundTrip: a client on 127.0.0.1 sends {"cmd":"scene"} to a game
// whose driver serves its socket on another thread, and waits for the
// answer; median and p90 per round trip.
//
// BM_TenMinutesRecorded: ten minutes of level 1 (36,000 frames) played as
// a restless player plays: the look moves every frame, the walk key goes
// down and up every second, the fire button is held and let go every two
// seconds and the gun changed every five (those two through the driver,
// as the window's controls are). Reports the recording's size.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "app/cli/GameRun.h"
#include "app/cli/Options.h"
#include "app/driver/SocketDriver.h"
#include "app/replay/Recorder.h"
#include "bench/BenchSupport.h"
#include "platform/engine/SceneManager.h"

namespace {

using namespace fl::bench;
using fl::app::Json;

constexpr double kFrame = 1.0 / 60;

fl::app::Options benchOptions() {
  fl::app::Options o;
  o.sceneDir = kSceneDir;
  o.seed = 5;
  o.settings = {{"crosspromo.probeUrl", "http://127.0.0.1:1/"}, {"crosspromo.sheetHost", "http://127.0.0.1:1"}};
  return o;
}

void BM_TcpRoundTrip(benchmark::State& state) {
  TempDir dir;
  fl::app::GameRun game(benchOptions(), dir.path());
  std::string why;
  if (!game.boot(why)) return state.SkipWithError(why.c_str());
  std::ostringstream announce;
  auto driver = fl::app::SocketDriver::open(game.engine(), "127.0.0.1:0", false, kFrame, {}, announce, why);
  if (!driver) return state.SkipWithError(why.c_str());
  const std::string address = driver->address();
  std::thread server([&] { driver->serveUntilQuit(); });

  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_port = htons(static_cast<uint16_t>(std::stoi(address.substr(address.rfind(':') + 1))));
  inet_pton(AF_INET, "127.0.0.1", &in.sin_addr);
  const int yes = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  if (connect(fd, reinterpret_cast<sockaddr*>(&in), sizeof in) != 0) {
    state.SkipWithError("cannot connect");
  } else {
    const std::string line = "{\"cmd\":\"scene\"}\n";
    std::string buffer;
    char chunk[4096];
    Latencies latencies;
    auto roundTrip = [&] {
      (void)!write(fd, line.data(), line.size());
      while (buffer.find('\n') == std::string::npos) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<size_t>(n));
      }
      buffer.erase(0, buffer.find('\n') + 1);
      return true;
    };
    for (auto _ : state)
      latencies.time([&] {
        if (!roundTrip()) state.SkipWithError("the connection ended");
      });
    latencies.report(state);
  }
  const std::string quit = "{\"cmd\":\"quit\"}\n";
  (void)!write(fd, quit.data(), quit.size());
  server.join();
  close(fd);
}
BENCHMARK(BM_TcpRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_TenMinutesRecorded(benchmark::State& state) {
  constexpr int kFrames = 10 * 60 * 60;
  for (auto _ : state) {
    TempDir dir;
    fl::app::GameRun game(benchOptions(), {});
    const auto file = dir.path() / "ten-minutes.jsonl";
    std::string why;
    fl::app::Options o = benchOptions();
    auto recorder = fl::app::Recorder::start(
        game.engine(), file, {fl::app::gameVersion(), *o.seed, kFrame, o.settings, game.engine().store().entries()},
        why);
    if (!recorder || !game.boot(why)) return state.SkipWithError(why.c_str());
    fl::Engine& e = game.engine();
    fl::app::DriverSession driver(e, kFrame);
    driver.onActed([&](const Json& c) { recorder->acted(c); });
    for (const char* line : {R"({"cmd":"load","scene":"LevelSelection"})", R"({"cmd":"advance","seconds":0.5})",
                             R"({"cmd":"press","path":"LevelSelection/Levels/Level1"})", R"({"cmd":"advance","seconds":0.3})",
                             R"({"cmd":"press","path":"LevelSelection/StartMission/Play"})",
                             R"({"cmd":"wait","active":"UI/MissionPanel/Accept","frames":1200})",
                             R"({"cmd":"press","path":"UI/MissionPanel/Accept"})"})
      driver.handleLine(line);
    fl::GameObject* player = e.findWithTag("Player");
    while (e.time().frame < kFrames) {
      const uint64_t f = e.time().frame;
      e.input().setAxis("Mouse X", 0.1f * static_cast<float>(f % 17) - 0.8f);
      e.input().setAxis("Mouse Y", 0.05f * static_cast<float>(f % 7) - 0.15f);
      if (f % 60 == 0) e.input().pressKey('w');
      if (f % 60 == 30) e.input().releaseKey('w');
      if (f % 120 == 0) driver.handleLine(R"({"cmd":"call","type":"TouchButton","op":"setHeld","args":[true],"index":0})");
      if (f % 120 == 60) driver.handleLine(R"({"cmd":"call","type":"TouchButton","op":"setHeld","args":[false],"index":0})");
      if (f % 300 == 0) driver.handleLine(R"({"cmd":"call","type":"TouchButton","op":"press","args":[],"index":1})");
      // A player who falls or loses is put back on their feet: ten minutes in play.
      if (player && f % 600 == 0) driver.handleLine(R"({"cmd":"set","type":"ShooterPlayer","field":"hitPoints","value":100})");
      e.runFrame(kFrame);
    }
    if (!recorder->finish(why)) return state.SkipWithError(why.c_str());
    const double bytes = static_cast<double>(std::filesystem::file_size(file));
    state.counters["frames"] = static_cast<double>(e.time().frame);
    state.counters["bytes"] = bytes;
    state.counters["MB"] = bytes / (1024.0 * 1024.0);
    state.counters["bytes_per_frame"] = bytes / static_cast<double>(e.time().frame);
  }
}
BENCHMARK(BM_TenMinutesRecorded)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
