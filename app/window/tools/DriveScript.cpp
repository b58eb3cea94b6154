/*
 * Plays a drive script's lines out over the window's frames. parse classifies a line, needsDriver
 * uses that to tell in advance whether a command callback is required, and feed, called once
 * before each frame, runs lines until one sets a wait. A wait is held in waitFrames_ or
 * waitUntil_, and next_ only moves forward, so a script plays once.
 */
#include "app/window/tools/DriveScript.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

namespace fl::window {

std::optional<DriveScript> DriveScript::load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read the drive script " + file.string();
    return std::nullopt;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return DriveScript(std::move(lines));
}

DriveScript::Parsed DriveScript::parse(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos || line[first] == '#') return {};
  // With exceptions off, malformed JSON becomes a discarded value that fails is_object and is
  // passed on as a Command.
  const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  // A line that is not a command object is the driver's to answer.
  if (!j.is_object() || !j.contains("cmd") || !j["cmd"].is_string()) return {LineKind::Command};
  const std::string cmd = j["cmd"];
  auto number = [&](const char* name, double fallback) {
    return j.contains(name) && j[name].is_number() ? j[name].get<double>() : fallback;
  };
  if (cmd == "quit") return {LineKind::Quit};
  if (cmd == "step") {
    const double n = number("frames", 1);
    // Only whole counts up to a million pass, which keeps the later cast to long long in range;
    // 2.5 or -1 falls through to Command.
    if (std::isfinite(n) && n >= 0 && n <= 1e6 && n == std::floor(n)) return {LineKind::Step, n};
  }
  if (cmd == "advance") {
    const double s = number("seconds", -1);
    if (std::isfinite(s) && s >= 0 && s <= 86400) return {LineKind::Advance, s};
  }
  return {LineKind::Command};  // bad amounts too: the driver refuses them with its own message
}

bool DriveScript::needsDriver() const {
  for (const std::string& l : lines_)
    if (parse(l).kind == LineKind::Command) return true;
  return false;
}

void DriveScript::feed(double now, const std::function<void(const std::string&)>& run) {
  // After a step of 3, waitFrames_ is 2: the next two calls only count down, and the fourth call
  // reads on.
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  if (waitUntil_) {
    // The small tolerance keeps rounding in the summed frame times from costing an extra frame.
    if (now + 1e-9 < *waitUntil_) return;
    waitUntil_.reset();
  }
  while (next_ < lines_.size() && !quit_) {
    const std::string& line = lines_[next_++];
    const Parsed p = parse(line);
    switch (p.kind) {
      case LineKind::Skip: continue;
      case LineKind::Quit: quit_ = true; return;
      case LineKind::Command: run(line); continue;
      case LineKind::Step:
        if (p.amount < 1) continue;
        // This frame is the first of the N.
        waitFrames_ = static_cast<long long>(p.amount) - 1;
        return;
      case LineKind::Advance:
        if (p.amount <= 0) continue;
        waitUntil_ = now + p.amount;
        return;
    }
  }
}

}  // namespace fl::window
