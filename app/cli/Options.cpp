#include "app/cli/Options.h"

#include "app/cli/SettingsTable.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace fl::app {

namespace {

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

template <class Int>
bool parseInt(std::string_view text, Int& out) {
  if (text.empty() || text.front() == '+') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool parseDouble(std::string_view text, double& out) {
  if (text.empty() || text.front() == '+') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Reads the options one by one; the first refusal ends the parse.
class Parser {
 public:
  explicit Parser(std::span<const std::string_view> args) : args_(args) {
    result_.options.sceneDir = std::filesystem::path(FIRELINE_SOURCE_DIR) / "scenes";
  }

  ParsedCommandLine run() {
    while (next_ < args_.size() && result_.ok() && result_.action == Action::Run) one(args_[next_++]);
    if (result_.ok() && result_.action == Action::Run) checkCombination();
    return std::move(result_);
  }

 private:
  void fail(std::string message) {
    if (result_.ok()) result_.error = std::move(message);
  }

  // The value of an option given as "--name value" or "--name=value".
  std::optional<std::string_view> value(std::string_view name, std::optional<std::string_view> inline_) {
    if (inline_) return inline_;
    if (next_ >= args_.size()) {
      fail("option " + std::string(name) + " needs a value");
      return std::nullopt;
    }
    return args_[next_++];
  }

  void setMode(Mode m, std::string_view name) {
    if (modeName_.empty() || result_.options.mode == m) {
      result_.options.mode = m;
      modeName_ = name;
      return;
    }
    fail("options " + modeName_ + " and " + std::string(name) + " cannot be combined: choose one mode");
  }

  void one(std::string_view arg) {
    std::string_view name = arg;
    std::optional<std::string_view> inline_;
    if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inline_ = arg.substr(eq + 1);
    }
    Options& o = result_.options;
    auto flagOnly = [&] {
      if (inline_) fail("option " + std::string(name) + " takes no value");
      return !inline_;
    };
    if (name == "--help" || name == "-h") {
      if (flagOnly()) result_.action = Action::Help;
    } else if (name == "--version") {
      if (flagOnly()) result_.action = Action::Version;
    } else if (name == "--drive") {
      if (flagOnly()) setMode(Mode::Drive, name);
    } else if (name == "--headless") {
      if (flagOnly()) setMode(Mode::Headless, name);
    } else if (name == "--window") {
      if (flagOnly()) setMode(Mode::Window, name);
    } else if (name == "--data-dir" || name == "--scene-dir") {
      if (auto v = value(name, inline_)) {
        if (v->empty()) return fail("option " + std::string(name) + " needs a folder, got an empty value");
        (name == "--data-dir" ? o.dataDir : o.sceneDir) = std::filesystem::path(std::string(*v));
      }
    } else if (name == "--seed") {
      if (auto v = value(name, inline_)) {
        uint64_t seed = 0;
        if (!parseInt(*v, seed)) return fail("--seed needs a whole number from 0 to 18446744073709551615, got " + quoted(*v));
        o.seed = seed;
      }
    } else if (name == "--fixed-dt") {
      if (auto v = value(name, inline_)) {
        double dt = 0;
        if (!parseDouble(*v, dt) || dt < kMinFrameSeconds || dt > kMaxFrameSeconds)
          return fail("--fixed-dt needs a frame time in seconds from 0.0001 to 1, got " + quoted(*v));
        o.frameSeconds = dt;
      }
    } else if (name == "--setting") {
      if (auto v = value(name, inline_)) {
        size_t eq = v->find('=');
        if (eq == std::string_view::npos || eq == 0)
          return fail("--setting needs KEY=VALUE, got " + quoted(*v));
        if (std::string why = settingRefusal(v->substr(0, eq), v->substr(eq + 1)); !why.empty())
          return fail("--setting: " + why);
        o.settings.emplace_back(std::string(v->substr(0, eq)), std::string(v->substr(eq + 1)));
      }
    } else if (name == "--log-level") {
      if (auto v = value(name, inline_)) {
        LogLevel level;
        if (!parseLogLevel(*v, level)) return fail("--log-level needs info, warning or error, got " + quoted(*v));
        o.logLevel = level;
      }
    } else if (name == "--autoplay") {
      if (auto v = value(name, inline_)) {
        int n = 0;
        if (!parseInt(*v, n) || n < 1) return fail("--autoplay needs a number of levels of at least 1, got " + quoted(*v));
        o.autoplayLevels = n;
      }
    } else if (name == "--frames") {
      if (auto v = value(name, inline_)) {
        long long n = 0;
        if (!parseInt(*v, n) || n < 0 || n > kMaxFrames)
          return fail("--frames needs a whole number from 0 to 1000000, got " + quoted(*v));
        o.frames = n;
      }
    } else if (name == "--seconds") {
      if (auto v = value(name, inline_)) {
        double s = 0;
        if (!parseDouble(*v, s) || s < 0 || s > kMaxSeconds)
          return fail("--seconds needs a number of seconds from 0 to 86400, got " + quoted(*v));
        o.seconds = s;
      }
    } else if (name == "--screenshot" || name == "--drive-script") {
      if (auto v = value(name, inline_)) {
        if (v->empty()) return fail("option " + std::string(name) + " needs a file, got an empty value");
        (name == "--screenshot" ? o.screenshot : o.driveScript) = std::filesystem::path(std::string(*v));
      }
    } else if (name == "--after") {
      if (auto v = value(name, inline_)) {
        double s = 0;
        if (!parseDouble(*v, s) || s < 0 || s > kMaxSeconds)
          return fail("--after needs a number of seconds from 0 to 86400, got " + quoted(*v));
        o.after = s;
      }
    } else if (name == "--fps-report") {
      if (flagOnly()) o.fpsReport = true;
    } else if (arg.starts_with("-")) {
      fail("unknown option " + quoted(name));
    } else {
      fail("unexpected argument " + quoted(arg));
    }
  }

  void checkCombination() {
    const Options& o = result_.options;
    if (o.frames && o.seconds) return fail("options --frames and --seconds cannot be combined: give one");
    if (o.mode != Mode::Headless) {
      const char* headlessOnly = o.autoplayLevels ? "--autoplay" : o.frames ? "--frames" : o.seconds ? "--seconds" : nullptr;
      if (headlessOnly) fail(std::string("option ") + headlessOnly + " applies to --headless runs only");
    }
    if (o.mode != Mode::Window) {
      const char* windowOnly = !o.screenshot.empty() ? "--screenshot" : o.after ? "--after"
                               : !o.driveScript.empty() ? "--drive-script" : o.fpsReport ? "--fps-report" : nullptr;
      if (windowOnly) return fail(std::string("option ") + windowOnly + " applies to --window runs only");
    }
    if (o.screenshot.empty() != !o.after) fail("options --screenshot FILE and --after SECONDS go together");
  }

  std::span<const std::string_view> args_;
  size_t next_ = 0;
  std::string modeName_;
  ParsedCommandLine result_;
};

}  // namespace

ParsedCommandLine parseCommandLine(std::span<const std::string_view> args) { return Parser(args).run(); }

std::string versionText() { return std::string("fireline ") + FIRELINE_VERSION + "\n"; }

std::string helpText() {
  return R"(Usage: fireline [MODE] [OPTIONS]

Fireline, a first-person shooter played as numbered missions.

Modes (one at most; the default is --headless):
  --headless            run the game without a window, as fast as the machine allows
  --drive               run without a window and take automation commands, one JSON
                        object per line on standard input (answers on standard output)
  --window              open the game in a window

Options:
  --data-dir DIR        folder of the saved progress, one SQLite file DIR/fireline.db
                        (default: $XDG_DATA_HOME/fireline, else ~/.local/share/fireline)
  --scene-dir DIR       folder with build.json and the scene files
                        (default: the scenes folder of the source tree)
  --seed N              seed of the game's random generator
  --fixed-dt S          duration of one frame in seconds, 0.0001 to 1 (default 1/60)
  --setting KEY=VALUE   a run setting; may be given many times (the README lists
                        every key, its type and default)
  --log-level LEVEL     print log lines at LEVEL or above to stderr: info, warning, error
                        (default: none)
  --autoplay N          headless: the autopilot plays levels 1 to N as a player does
                        (through the screen's buttons and the touch controls) and
                        prints one line per event
  --screenshot FILE     window: write a PNG of the window after --after SECONDS of
  --after SECONDS       game time, then end
  --drive-script FILE   window: feed the driver command lines of FILE while running
  --fps-report          window: print the frames per second of the busiest scene
  --frames N            headless: run N frames (0 to 1000000)
  --seconds S           headless: run S seconds of game time (default 10)
  -h, --help            show this help and exit
  --version             show the version and exit

Exit codes:
  0  clean end
  1  the final save of the store failed (one line on stderr says why)
  2  bad command line
  3  the game could not start (no usable scene files, or no window could be opened)
     or stopped on an internal error
  4  --autoplay: the autopilot did not win every level asked for (its last line says why)
)";
}

std::optional<std::filesystem::path> defaultDataDir(const EnvLookup& getenv) {
  // Relative values are ignored, as the XDG base directory rules ask.
  auto absolute = [&](const char* var) -> std::optional<std::filesystem::path> {
    const char* v = getenv(var);
    if (!v || !*v) return std::nullopt;
    std::filesystem::path p(v);
    if (!p.is_absolute()) return std::nullopt;
    return p;
  };
  if (auto xdg = absolute("XDG_DATA_HOME")) return *xdg / "fireline";
  if (auto home = absolute("HOME")) return *home / ".local" / "share" / "fireline";
  return std::nullopt;
}

}  // namespace fl::app
