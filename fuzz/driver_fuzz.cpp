// The driver's command reader on a live game: each input is a script, one
// command per line, handed to DriverSession::handleLine as the driver loop
// does. The session starts in a small range holding real game and kit
// behaviours, widgets with bindings, a trigger, a template and an inactive
// branch, so commands reach fields, operations, presses and triggers at
// once; the game's own scenes (build list of scenes/) are there too, so a
// "load" reaches the menus and the gameplay scene with every level.
//
// Checked for every line: a blank line gets no answer; any other line gets
// exactly one line of JSON, an object with a boolean "ok", and an "error"
// string when "ok" is false.
//
// With FL_FUZZ_LOG=1 each line and its answer go to stderr (triage, seed
// checks). Frame counts are capped (step 60 frames, advance 1 s, idle 0.1 s) so one
// input stays fast; the range checks of those arguments are covered by the
// driver tests.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/driver/DriverSession.h"
#include "fuzz/FuzzEngine.h"
#include "platform/engine/SceneManager.h"

namespace {

constexpr const char* kRange = R"({"name": "Range",
  "templates": {"Crate": {"name": "Crate", "tag": "Pickup", "components": [{"type": "PickupScore"}]}},
  "objects": [
  {"id": "hero", "name": "Hero", "tag": "Player", "position": [0, 1, 0],
   "components": [{"type": "PhysicsBody", "fields": {"layer": 2}}]},
  {"id": "timer", "name": "Timer", "components": [{"type": "Timers", "fields": {"Timess": {"ref": "clock"}, "timess": 3}},
    {"type": "ScoreScript", "fields": {"scoreobjects": [{"ref": "marker1"}, {"ref": "marker2"}]}}]},
  {"id": "marker1", "name": "Marker1"}, {"id": "marker2", "name": "Marker2", "active": false},
  {"id": "coin", "name": "Coin", "position": [3, 1, 0], "components": [
    {"type": "TriggerVolume", "fields": {"shape": "Sphere", "radius": 0.7, "bodyMask": 2}},
    {"type": "PickupScore"}]},
  {"id": "soldier", "name": "Soldier", "tag": "Flesh", "position": [6, 1, 0], "components": [
    {"type": "SoldierDamage", "fields": {"hitPoints": 100, "clearAfter": 1}}]},
  {"name": "UI", "children": [
    {"id": "clock", "name": "Clock", "position": [640, 700, 0], "components": [{"type": "Text", "fields": {"text": "0"}}]},
    {"name": "Fire", "position": [1100, 200, 0], "components": [
      {"type": "Image", "fields": {"sprite": "button"}},
      {"type": "Button", "fields": {"onClick": [
        {"target": {"ref": "soldier"}, "type": "SoldierDamage", "op": "ApplyDamage", "arg": 40},
        {"target": {"ref": "timer"}, "type": "Timers", "op": "LooseTime"}]}}]},
    {"name": "Locked", "components": [{"type": "Button", "fields": {"interactable": false}}]},
    {"name": "Hidden", "active": false, "children": [{"name": "Inner", "components": [{"type": "Button"}]}]}]}
]})";

std::unique_ptr<fl::Engine> bootRange() {
  auto engine = fl::fuzz::makeEngine(FIRELINE_SOURCE_DIR "/scenes");
  FL_FUZZ_CHECK(engine->scenes().loadBuildList());
  engine->scenes().addSceneText("Range", kRange);
  FL_FUZZ_CHECK(engine->scenes().loadNow("Range"));
  return engine;
}

// The line with step, advance and idle brought under the caps; any other
// line as it came.
std::string capped(std::string_view line) {
  fl::app::Json j = fl::app::Json::parse(line, nullptr, false);
  if (!j.is_object() || !j.contains("cmd") || !j["cmd"].is_string()) return std::string(line);
  auto cap = [&](const char* arg, double most) {
    if (j.contains(arg) && j[arg].is_number() && !(j[arg].get<double>() <= most)) {
      j[arg] = most;
      return true;
    }
    return false;
  };
  const std::string cmd = j["cmd"].get<std::string>();
  const bool changed = (cmd == "step" && cap("frames", 60)) || (cmd == "advance" && cap("seconds", 1.0)) ||
                       (cmd == "idle" && cap("timeout", 0.1));
  return changed ? j.dump() : std::string(line);
}

void checkAnswer(std::string_view line, const std::string& answer) {
  const bool blank = std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
  if (blank) {
    FL_FUZZ_CHECK(answer.empty());
    return;
  }
  FL_FUZZ_CHECK(answer.find('\n') == std::string::npos);
  const fl::app::Json a = fl::app::Json::parse(answer, nullptr, false);
  FL_FUZZ_CHECK(a.is_object());
  FL_FUZZ_CHECK(a.contains("ok") && a["ok"].is_boolean());
  if (!a["ok"].get<bool>()) FL_FUZZ_CHECK(a.contains("error") && a["error"].is_string());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto engine = bootRange();
  fl::app::DriverSession session(*engine, 1.0 / 60);
  std::string_view script(reinterpret_cast<const char*>(data), size);
  for (int lines = 0; !script.empty() && lines < 64 && !session.quitAsked(); ++lines) {
    const size_t end = script.find('\n');
    const std::string_view line = script.substr(0, end);
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
    const std::string command = capped(line);
    const std::string answer = session.handleLine(command);
    if (std::getenv("FL_FUZZ_LOG")) std::fprintf(stderr, "> %s\n< %s\n", command.c_str(), answer.c_str());
    checkAnswer(command, answer);
  }
  return 0;
}
