// window_fps: the frame-rate report of the window front end.
//   window_fps [--scene NAME] [--frames N] [--boxes N] [--scenes DIR] [--drive-script FILE] [--level N]
//              [--size WxH]
// --boxes N measures a made-up scene of N lit, textured boxes instead of
// the game's scenes (the worst case the renderer is sized for);
// --drive-script plays the game's first scene to where the script leads
// (through the automation driver) and measures there, e.g.
//   window_fps --drive-script app/window/shots/level_in_play.jsonl
// --level N unlocks level N, starts it from the level selection as a player
// does, accepts its briefing and measures the level in play.
// --size WxH opens the window at that size (1280x720 by default): a smaller
// one tells whether a frame is bound by the pixels it fills.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/driver/DriverSession.h"
#include "app/window/Window.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/engine/SceneManager.h"
#include "platform/store/Store.h"

namespace {

void buildBoxes(fl::Engine& e, int count) {
  auto& cam = e.createObject("Camera");
  cam.setPosition({0, 12, -30});
  cam.setRotation(fl::Quat::euler(20, 0, 0));
  cam.addComponent<fl::Camera>();
  auto& ground = e.createObject("Ground");
  auto& g = ground.addComponent<fl::Renderer>();
  g.size = {200, 0.2f, 200};
  g.material().texture = "grass";
  const int side = static_cast<int>(std::ceil(std::sqrt(count)));
  for (int i = 0; i < count; ++i) {
    auto& o = e.createObject("Box" + std::to_string(i));
    o.setPosition({static_cast<float>(i % side - side / 2) * 1.6f, 0.6f, static_cast<float>(i / side) * 1.6f});
    o.setRotation(fl::Quat::euler(0, static_cast<float>(i * 37 % 360), 0));
    auto& r = o.addComponent<fl::Renderer>();
    r.material().texture = i % 3 == 0 ? "bricks" : (i % 3 == 1 ? "wood" : "metal");
    r.material().color = {0.6f + 0.4f * static_cast<float>(i % 5) / 4, 0.8f, 0.7f, 1};
  }
}

// The level selection's buttons, pressed as a player presses them.
std::vector<std::string> playLevel(int level) {
  const std::string n = std::to_string(level);
  return {
      R"({"cmd":"store.set","key":"levelUnlock","kind":"int","value":)" + n + "}",
      R"({"cmd":"load","scene":"LevelSelection"})",
      R"({"cmd":"advance","seconds":0.5})",
      R"({"cmd":"press","path":"LevelSelection/Levels/Level)" + n + "\"}",
      R"({"cmd":"advance","seconds":0.3})",
      R"({"cmd":"press","path":"LevelSelection/StartMission/Play"})",
      R"({"cmd":"advance","seconds":8})",
      R"({"cmd":"press","path":"UI/MissionPanel/Accept"})",
      R"({"cmd":"advance","seconds":2})",
  };
}

bool sizeFrom(const char* text, fl::window::WindowOptions& o) {
  int w = 0, h = 0;
  char end = 0;
  if (std::sscanf(text, "%dx%d%c", &w, &h, &end) != 2 || w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
  o.width = w, o.height = h;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  fl::window::FpsReportOptions report;
  report.processCpu = true;
  std::string sceneDir = FIRELINE_SOURCE_DIR "/scenes";
  int boxes = 0, level = 0;
  fl::window::WindowOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--scene" && hasValue) report.scene = argv[++i];
    else if (a == "--frames" && hasValue) report.frames = std::atoi(argv[++i]);
    else if (a == "--boxes" && hasValue) boxes = std::atoi(argv[++i]);
    else if (a == "--scenes" && hasValue) sceneDir = argv[++i];
    else if (a == "--drive-script" && hasValue) options.driveScript = argv[++i];
    else if (a == "--level" && hasValue) level = std::atoi(argv[++i]);
    else if (a == "--size" && hasValue && sizeFrom(argv[++i], options)) continue;
    else {
      std::cerr << "usage: window_fps [--scene NAME] [--frames N] [--boxes N] [--scenes DIR] [--drive-script FILE]"
                   " [--level N] [--size WxH]\n";
      return 2;
    }
  }
  if (level != 0) {
    if (level < 1 || level > 1000) {
      std::cerr << "window_fps: --level takes a level number from 1\n";
      return 2;
    }
    report.driveLines = playLevel(level);
  }
  fl::EngineConfig config;
  config.sceneDir = sceneDir;
  fl::Engine engine(std::move(config));
  if (boxes > 0) {
    engine.scenes().addSceneBuilder("Boxes", [boxes](fl::Engine& e) { buildBoxes(e, boxes); });
    engine.scenes().loadNow("Boxes");
    report.scene = "Boxes";
  } else if (!engine.scenes().loadBuildList() || engine.scenes().sceneNames().empty()) {
    std::cerr << "window_fps: no build list in " << sceneDir << '\n';
    return 3;
  }
  const bool scripted = !options.driveScript.empty() || !report.driveLines.empty();
  if (scripted && !engine.scenes().loadNow(engine.scenes().firstScene())) return 3;
  fl::app::DriverSession driver(engine, 1.0 / 60.0);
  std::string failed;
  options.driveCommand = [&](const std::string& line) {
    const std::string answer = driver.handleLine(line);
    if (failed.empty() && answer.find("\"ok\":true") == std::string::npos) failed = line + " -> " + answer;
  };
  const int code = fl::window::runFpsReport(engine, options, report, std::cout);
  if (!failed.empty()) {
    std::cerr << "window_fps: the figures are not of the place asked for: " << failed << '\n';
    return 1;
  }
  return code;
}
