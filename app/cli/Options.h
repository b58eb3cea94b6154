// The command line of the fireline executable: what a run is asked to do.
// Parsing never exits or prints; main decides what to do with the result.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace fl::app {

// Exit codes, as --help lists them.
namespace exit_code {
constexpr int Clean = 0;
constexpr int FlushFailed = 1;
constexpr int BadCommandLine = 2;
constexpr int BootFailed = 3;  // or stopped on an internal error
constexpr int NotWon = 4;      // --autoplay: not every level asked for was won
constexpr int ReplayDiffers = 5;  // --replay: the game's state differs from the recording
constexpr int BadRecording = 6;   // --replay: the recording cannot be read, or --record cannot write
}  // namespace exit_code

enum class Mode { Headless, Drive, Window };

struct Options {
  Mode mode = Mode::Headless;
  std::filesystem::path dataDir;  // empty: the default data folder
  std::optional<uint64_t> seed;
  double frameSeconds = 1.0 / 60.0;
  std::vector<std::pair<std::string, std::string>> settings;
  std::optional<LogLevel> logLevel;  // none: no log line goes to stderr
  std::filesystem::path sceneDir;    // empty: found beside the binary (app/cli/DataFolder.h)
  // Headless runs.
  std::optional<int> autoplayLevels;
  std::optional<long long> frames;
  std::optional<double> seconds;
  // Window runs.
  std::filesystem::path screenshot;  // write a PNG after `after` seconds, then end
  std::optional<double> after;
  std::filesystem::path driveScript;  // driver command lines fed while the window runs
  bool fpsReport = false;             // print frames per second of the busiest scene and end
  std::optional<std::pair<int, int>> windowSize;  // the window's first size, pixels
  // Any mode.
  std::string driveListen;  // the driver also takes commands on this socket address
  bool driveListenAny = false;
  std::filesystem::path record;  // write what makes the run to this file
  std::filesystem::path replay;  // run a recording again and check it
};

enum class Action { Run, Help, Version };

struct ParsedCommandLine {
  Action action = Action::Run;
  Options options;
  std::string error;  // one line; set when the command line is refused
  bool ok() const { return error.empty(); }
};

// args: the arguments after the program name.
ParsedCommandLine parseCommandLine(std::span<const std::string_view> args);

std::string helpText();
std::string versionText();
// The build's version ("0.1.0"): recordings and the driver's hello carry it.
std::string gameVersion();

// $XDG_DATA_HOME/fireline, else $HOME/.local/share/fireline; nullopt when
// neither variable gives an absolute folder. getenv is injectable for tests.
using EnvLookup = std::function<const char*(const char*)>;
std::optional<std::filesystem::path> defaultDataDir(const EnvLookup& getenv);

// Limits shared with the driver: frame counts and durations a run accepts.
constexpr long long kMaxFrames = 1'000'000;
constexpr double kMaxSeconds = 86'400;
constexpr double kMinFrameSeconds = 0.0001;
constexpr double kMaxFrameSeconds = 1.0;

}  // namespace fl::app
