/*
 * Holds the command line's modes and options as data, each option row carrying the function that
 * checks its value and stores it. Small factories take a pointer to a field of Options and return
 * such a function; values with a shape of their own, such as a window size, have a handwritten
 * one. All follow the same contract: on a bad value they return a message and leave the result as
 * it was, otherwise they write to it and return an empty string.
 */
#include "app/cli/OptionTable.h"

#include "app/cli/SettingsTable.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <vector>

namespace fl::app {

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

namespace {

std::string needs(std::string_view name, std::string_view wants, std::string_view got) {
  return std::string(name) + " needs " + std::string(wants) + ", got " + quoted(got);
}

// Whole numbers and finite decimals as written, nothing around them; a
// leading '+' is refused as from_chars does for integers.
template <class Number>
bool parseNumber(std::string_view text, Number& out) {
  if (text.empty() || text.front() == '+') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character it cannot use, so the end check is what refuses 12abc;
  // a number too large for the type comes back in ec.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  // from_chars reads inf and nan as valid floating-point text, and a NaN would slip past the range
  // test in number, where both comparisons are false.
  if constexpr (std::floating_point<Number>) return std::isfinite(out);
  return true;
}

// A number from lo to hi into a field of Options (plain or optional).
template <class Number, class Field>
ApplyOption number(Field Options::*field, Number lo, Number hi, std::string wants) {
  // The closure copies the field pointer, the bounds and the message text, so it stays valid in
  // the table after this call has returned.
  return [=](ParsedCommandLine& p, std::string_view name, std::string_view v) -> std::string {
    Number n{};
    // Both bounds are allowed values: --frames takes 0 as well as kMaxFrames. The field is written
    // only after the parse and the range have passed.
    if (!parseNumber(v, n) || n < lo || n > hi) return needs(name, wants, v);
    p.options.*field = n;
    return {};
  };
}

// A folder or file path, which may not be empty.
ApplyOption path(std::filesystem::path Options::*field, std::string_view what) {
  // what is copied as a view, not as text, so it must point to characters that live as long as the
  // table; the rows pass string literals.
  return [=](ParsedCommandLine& p, std::string_view name, std::string_view v) -> std::string {
    if (v.empty()) return "option " + std::string(name) + " needs " + std::string(what) + ", got an empty value";
    p.options.*field = std::filesystem::path(std::string(v));
    return {};
  };
}

// A text that may not be empty.
ApplyOption text(std::string Options::*field, std::string_view what) {
  return [=](ParsedCommandLine& p, std::string_view name, std::string_view v) -> std::string {
    if (v.empty()) return "option " + std::string(name) + " needs " + std::string(what) + ", got an empty value";
    p.options.*field = std::string(v);
    return {};
  };
}

// Takes the value unread: the parser refuses --fps-report=1 before it gets here.
ApplyOption flag(bool Options::*field) {
  return [=](ParsedCommandLine& p, std::string_view, std::string_view) {
    p.options.*field = true;
    return std::string();
  };
}

// Setting anything but Action::Run also ends the parse, since the parser's loop runs only while
// the action is Run.
ApplyOption action(Action a) {
  return [=](ParsedCommandLine& p, std::string_view, std::string_view) {
    p.action = a;
    return std::string();
  };
}

std::string setting(ParsedCommandLine& p, std::string_view name, std::string_view v) {
  // The first '=' splits, so a value may contain more of them: a=b=c gives key a and value b=c. An
  // empty key is refused here, while an empty value is left to settingRefusal.
  size_t eq = v.find('=');
  if (eq == std::string_view::npos || eq == 0) return needs(name, "KEY=VALUE", v);
  if (std::string why = settingRefusal(v.substr(0, eq), v.substr(eq + 1)); !why.empty())
    return std::string(name) + ": " + why;
  // Repeats are appended in the order given, not merged.
  p.options.settings.emplace_back(std::string(v.substr(0, eq)), std::string(v.substr(eq + 1)));
  return {};
}

std::string windowSize(ParsedCommandLine& p, std::string_view name, std::string_view v) {
  const size_t x = v.find('x');
  int w = 0, h = 0;
  // The npos test must come first: npos + 1 wraps to 0, and the second substr would then read the
  // whole text as the height. 1280x720 gives 1280 and 720; 1280x720x2 is refused because 720x2 is
  // no whole number.
  if (x == std::string_view::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) || w < 16 ||
      h < 16 || w > 16384 || h > 16384)
    return needs(name, "WIDTHxHEIGHT, 16 to 16384 pixels a side", v);
  p.options.windowSize = {w, h};
  return {};
}

std::string logLevel(ParsedCommandLine& p, std::string_view name, std::string_view v) {
  // level starts uninitialised and is read only once parseLogLevel has accepted the text.
  LogLevel level;
  if (!parseLogLevel(v, level)) return needs(name, "info, warning or error", v);
  p.options.logLevel = level;
  return {};
}


constexpr ModeSet kHeadless = only(Mode::Headless);
constexpr ModeSet kWindow = only(Mode::Window);

// The order shows in the output: help and refusals list the modes as they stand here.
const ModeRow kModes[] = {
    {"--headless", Mode::Headless, "run the game without a window, as fast as the machine allows"},
    {"--drive", Mode::Drive,
     "run without a window and take automation commands, one JSON\n"
     "object per line on standard input (answers on standard output)"},
    {"--window", Mode::Window, "open the game in a window"},
};

// The rows are built on the first call and not changed after it, so the spans handed out stay
// valid and a row keeps its index, by which the parser remembers which options were given.
const std::vector<OptionRow>& table() {
  static const std::vector<OptionRow> rows = {
      {"--data-dir", "", "DIR", kEveryMode,
       "folder of the saved progress, one SQLite file DIR/fireline.db\n"
       "(default: $XDG_DATA_HOME/fireline, else ~/.local/share/fireline)",
       path(&Options::dataDir, "a folder")},
      {"--scene-dir", "", "DIR", kEveryMode,
       "folder with build.json and the scene files (default:\n"
       "PREFIX/share/fireline/scenes for PREFIX/bin/fireline, else\n"
       "the scenes folder of the source tree it was built from)",
       path(&Options::sceneDir, "a folder")},
      {"--seed", "", "N", kEveryMode, "seed of the game's random generator",
       number(&Options::seed, uint64_t{0}, std::numeric_limits<uint64_t>::max(),
              "a whole number from 0 to 18446744073709551615")},
      {"--fixed-dt", "", "S", kEveryMode, "duration of one frame in seconds, 0.0001 to 1 (default 1/60)",
       number(&Options::frameSeconds, kMinFrameSeconds, kMaxFrameSeconds, "a frame time in seconds from 0.0001 to 1")},
      {"--setting", "", "KEY=VALUE", kEveryMode, "a run setting; may be given many times (the README lists\n"
       "every key, its type and default)", setting},
      {"--log-level", "", "LEVEL", kEveryMode,
       "print log lines at LEVEL or above to stderr: info, warning, error\n"
       "(default: none)",
       logLevel},
      {"--autoplay", "", "N", kHeadless | kWindow,
       "the autopilot plays levels 1 to N as a player does\n"
       "(through the screen's buttons and the touch controls) and\n"
       "prints one line per event",
       number(&Options::autoplayLevels, 1, std::numeric_limits<int>::max(), "a number of levels of at least 1")},
      {"--frames", "", "N", kHeadless, "run N frames (0 to 1000000)",
       number(&Options::frames, 0LL, kMaxFrames, "a whole number from 0 to 1000000")},
      {"--seconds", "", "S", kHeadless, "run S seconds of game time (default 10)",
       number(&Options::seconds, 0.0, kMaxSeconds, "a number of seconds from 0 to 86400")},
      {"--screenshot", "", "FILE", kWindow, "write a PNG of the window after --after SECONDS of\ngame time, then end",
       path(&Options::screenshot, "a file")},
      {"--after", "", "SECONDS", kWindow, "the seconds of game time before --screenshot writes its PNG",
       number(&Options::after, 0.0, kMaxSeconds, "a number of seconds from 0 to 86400")},
      {"--drive-script", "", "FILE", kWindow, "feed the driver command lines of FILE while running",
       path(&Options::driveScript, "a file")},
      {"--fps-report", "", "", kWindow, "print the frames per second of the busiest scene",
       flag(&Options::fpsReport)},
      {"--window-size", "", "WxH", kWindow, "open the window at that size in pixels (default 1280x720)", windowSize},
      {"--drive-listen", "", "ADDRESS", kEveryMode,
       "also take driver commands on a socket: PORT or HOST:PORT\n"
       "(127.0.0.1 only) for TCP, or a path for a Unix socket",
       text(&Options::driveListen, "an address")},
      {"--drive-listen-any", "", "", kEveryMode, "let --drive-listen take a host other than 127.0.0.1",
       flag(&Options::driveListenAny)},
      {"--record", "", "FILE", kEveryMode,
       "write the run to FILE (its settings, store and every frame's\n"
       "input) so --replay can run it again exactly",
       path(&Options::record, "a file")},
      {"--replay", "", "FILE", kHeadless | kWindow,
       "run a recording again, checking that the game's state\n"
       "matches it along the way",
       path(&Options::replay, "a file")},
      {"--help", "-h", "", kEveryMode, "show this help and exit", action(Action::Help)},
      {"--version", "", "", kEveryMode, "show the version and the commit it was built from, and exit", action(Action::Version)},
  };
  return rows;
}

}  // namespace

std::span<const ModeRow> modeRows() { return kModes; }
std::span<const OptionRow> optionRows() { return table(); }

}  // namespace fl::app
