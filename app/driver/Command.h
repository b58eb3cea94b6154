// What a driver command is: a name, the arguments it takes, and a function
// that acts on the engine and returns the answer (ok: true and its values).
// A refusal is a thrown CommandError whose text becomes the answer's error.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/driver/JsonValues.h"
#include "platform/engine/Engine.h"

namespace fl::app {

struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What a front end lends the commands. Drive mode runs frames itself; the
// window runs its own (drawn and paced) and can take screenshots.
struct DriverFrontEnd {
  // One frame of the game; false when the front end has ended (the window
  // was closed). Unset: engine.runFrame with the driver's frame time.
  std::function<bool()> runFrame;
  // Writes a PNG of what is shown; the reason when it cannot. Unset: the
  // front end shows nothing.
  std::function<bool(const std::filesystem::path&, std::string& why)> screenshot;
};

struct CommandDef;
using CommandTable = std::map<std::string, CommandDef, std::less<>>;

struct DriverContext {
  Engine& engine;
  double frameSeconds;
  DriverFrontEnd frontEnd;
  const CommandTable* commands = nullptr;  // every command, for hello
  bool quitAsked = false;
  // One frame, through the front end; false once it has ended.
  bool runFrame();
};

// Typed, checked readers of a command's arguments.
class CommandArgs {
 public:
  CommandArgs(std::string_view command, const Json& object) : command_(command), object_(object) {}

  const Json* find(std::string_view key) const;
  bool has(std::string_view key) const { return find(key) != nullptr; }
  const Json& required(std::string_view key) const;

  std::string text(std::string_view key) const;
  std::string text(std::string_view key, std::string_view fallback) const;
  bool flag(std::string_view key) const;
  // A whole number in [min, max] (5 and 5.0 alike).
  long long wholeNumber(std::string_view key, long long min, long long max) const;
  long long wholeNumber(std::string_view key, long long min, long long max, long long fallback) const;
  // A finite number of seconds from 0 to 86400.
  double seconds(std::string_view key) const;
  double seconds(std::string_view key, double fallback) const;
  double finiteNumber(std::string_view key) const;
  // Exactly n finite numbers.
  std::vector<float> numbers(std::string_view key, size_t n) const;
  // "index": a whole number from 0; nullopt when omitted.
  std::optional<int> index() const;

  [[noreturn]] void refuse(std::string_view key, std::string_view expected) const;

 private:
  std::string_view command_;
  const Json& object_;
};

using CommandFn = Json (*)(DriverContext&, const CommandArgs&);

// What a command does to the run, for a recording: reads leave it as it
// is; feeds reach the game as next frame's input (a recording keeps that
// input); acts change it at once, between frames (a recording keeps the
// command); frames run it on.
enum class Effect { Reads, Feeds, Acts, Frames };

struct CommandDef {
  std::vector<std::string_view> args;  // every argument it takes ("cmd" aside)
  CommandFn run;
  Effect effect = Effect::Reads;
};

// {"ok": true}, to which a command adds its values.
Json okAnswer();
// okAnswer with the clock: frame, time (scaled), unscaledTime.
Json clockAnswer(const Engine& engine);

// Each group of commands adds itself to the table.
void addClockCommands(CommandTable& table);   // step advance scene load idle quit timeScale
void addWaitCommand(CommandTable& table);     // wait
void addFieldCommands(CommandTable& table);   // get set
void addActionCommands(CommandTable& table);  // call press trigger
void addObjectCommands(CommandTable& table);  // object find tree move active
void addInputCommands(CommandTable& table);   // key axis drag
void addStoreCommands(CommandTable& table);   // store.get store.set store.delete store.keys store.flush
void addAdsCommands(CommandTable& table);     // ads ads.fill ads.close
void addReportCommands(CommandTable& table);  // hello log urls screenshot

// Every command of the driver (docs/driver.md lists them).
CommandTable driverCommands();

}  // namespace fl::app
