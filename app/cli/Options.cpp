/*
 * Parses the arguments into a ParsedCommandLine, writes the help text from the same tables, and
 * works out the default data folder. Parser walks the arguments once: each is matched against the
 * modes, then against the option rows, whose apply functions fill in the result. Rules that
 * involve several options wait until the walk is over, so a mode may come after the options that
 * depend on it. A mistake is reported as a message in the result, not thrown.
 */
#include "app/cli/Options.h"

#include <algorithm>
#include <vector>

#include "app/cli/BuildCommit.h"
#include "app/cli/OptionTable.h"

namespace fl::app {

namespace {

// The modes of a set by their options ("--headless and --drive"), or for
// help by their bare names ("headless, drive").
std::string modeNames(ModeSet modes, bool bare) {
  std::string out;
  for (const ModeRow& m : modeRows()) {
    if (!(modes & only(m.mode))) continue;
    if (!out.empty()) out += bare ? ", " : " and ";
    out += bare ? m.name.substr(2) : m.name;
  }
  return out;
}

// Reads the options one by one; the first refusal ends the parse.
class Parser {
 public:
  explicit Parser(std::span<const std::string_view> args) : args_(args), given_(optionRows().size(), false) {}

  // Arguments after --help are not read, so a mistake there goes unreported, while one before it
  // ends the parse first. The result is moved out, so a Parser serves one run.
  ParsedCommandLine run() {
    while (next_ < args_.size() && result_.ok() && result_.action == Action::Run) one(args_[next_++]);
    if (result_.ok() && result_.action == Action::Run) checkCombination();
    return std::move(result_);
  }

 private:
  void fail(std::string message) {
    // Keeps the first message; checkCombination relies on this where it goes on after a failed
    // rule.
    if (result_.ok()) result_.error = std::move(message);
  }

  // The value of an option given as "--name value" or "--name=value".
  std::optional<std::string_view> value(std::string_view name, std::optional<std::string_view> inline_) {
    // An inline value counts even when empty, so --data-dir= reaches the row's own check and does
    // not swallow the next argument.
    if (inline_) return inline_;
    if (next_ >= args_.size()) {
      fail("option " + std::string(name) + " needs a value");
      return std::nullopt;
    }
    // The next argument is taken whatever it looks like: in --seed --frames the value is --frames,
    // which the row then refuses.
    return args_[next_++];
  }

  void setMode(Mode m, std::string_view name) {
    // An empty modeName_ means the mode is still the default, which a mode option may replace;
    // naming the same mode twice is allowed.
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
    // Splits at the first '=' only: --setting=a=b gives the name --setting and the value a=b. A
    // short option such as -h=1 is left whole and matches no row.
    if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inline_ = arg.substr(eq + 1);
    }
    auto modes = modeRows();
    // Iterator algorithms, not ranges: the browser's C++ library has none.
    auto mode = std::find_if(modes.begin(), modes.end(), [&](const ModeRow& m) { return m.name == name; });
    if (mode != modes.end()) {
      if (inline_) return fail("option " + std::string(name) + " takes no value");
      return setMode(mode->mode, name);
    }
    auto rows = optionRows();
    auto row = std::find_if(
        rows.begin(), rows.end(), [&](const OptionRow& r) { return r.name == name || (!r.alias.empty() && r.alias == name); });
    if (row == rows.end())
      return fail(arg.starts_with("-") ? "unknown option " + quoted(name) : "unexpected argument " + quoted(arg));
    std::string_view v;
    if (row->value.empty()) {
      if (inline_) return fail("option " + std::string(name) + " takes no value");
    } else if (auto given = value(name, inline_)) {
      v = *given;
    } else {
      return;
    }
    if (std::string refusal = row->apply(result_, row->name, v); !refusal.empty()) return fail(std::move(refusal));
    given_[static_cast<size_t>(row - rows.begin())] = true;
  }

  // Rules across options, checked once all are read.
  void checkCombination() {
    const Options& o = result_.options;
    // Tests whether each was given, not its value, so --frames 0 with --seconds 5 is refused too.
    if (o.frames && o.seconds) return fail("options --frames and --seconds cannot be combined: give one");
    auto rows = optionRows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (given_[i] && !(rows[i].modes & only(o.mode)))
        return fail("option " + std::string(rows[i].name) + " applies to " + modeNames(rows[i].modes, false) +
                    " runs only");
    if (o.screenshot.empty() != !o.after) fail("options --screenshot FILE and --after SECONDS go together");
    if (o.driveListenAny && o.driveListen.empty()) fail("options --drive-listen-any and --drive-listen ADDRESS go together");
    if (!o.driveListen.empty() && o.autoplayLevels) fail("option --drive-listen cannot go with --autoplay");
    if (!o.replay.empty()) {
      if (!o.record.empty()) return fail("options --record and --replay cannot be combined: give one");
      // The first match is the one named. --fixed-dt needs given() because frameSeconds holds a
      // plain number and cannot show whether it was set.
      const char* fromFile = o.seed ? "--seed" : !o.settings.empty() ? "--setting" : given("--fixed-dt") ? "--fixed-dt"
                             : o.autoplayLevels ? "--autoplay" : nullptr;
      if (fromFile) fail(std::string("option ") + fromFile + " cannot go with --replay: the recording holds the run's own");
    }
  }

  // Knows only the rows' main names: an alias or an unknown name gives false.
  bool given(std::string_view name) const {
    auto rows = optionRows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].name == name) return given_[i];
    return false;
  }

  std::span<const std::string_view> args_;
  // Next argument to read; value() moves it too, which is how an option consumes its value.
  size_t next_ = 0;
  std::string modeName_;
  std::vector<bool> given_;  // by row of optionRows()
  ParsedCommandLine result_;
};

// "  --seed N              seed of ...", later lines under the first.
std::string helpEntry(std::string_view names, std::string_view help) {
  constexpr size_t kColumn = 22;
  // --seed N has 8 characters and gets 14 spaces, so with the indent of 2 its help starts after 24
  // characters. --drive-listen ADDRESS has 22, too many for the column, and still gets 2 spaces,
  // its text starting after 26.
  std::string out = "  " + std::string(names) + std::string(std::max(kColumn, names.size() + 2) - names.size(), ' ');
  for (size_t start = 0;;) {
    size_t end = help.find('\n', start);
    // On the last line end is npos, and substr cuts the oversized length down to what is left.
    out += std::string(help.substr(start, end - start)) + '\n';
    if (end == std::string_view::npos) return out;
    out += std::string(kColumn + 2, ' ');
    start = end + 1;
  }
}

}  // namespace

ParsedCommandLine parseCommandLine(std::span<const std::string_view> args) { return Parser(args).run(); }

std::string gameVersion() { return FIRELINE_VERSION; }

std::string versionText() { return "fireline " + gameVersion() + " (commit " + buildCommit() + ")\n"; }

std::string helpText() {
  std::string out =
      "Usage: fireline [MODE] [OPTIONS]\n\n"
      "Fireline, a first-person shooter played as numbered missions.\n\n"
      "Modes (one at most; the default is --headless):\n";
  for (const ModeRow& m : modeRows()) out += helpEntry(m.name, m.help);
  out += "\nOptions:\n";
  for (const OptionRow& o : optionRows()) {
    std::string names = o.alias.empty() ? std::string(o.name) : std::string(o.alias) + ", " + std::string(o.name);
    if (!o.value.empty()) names += " " + std::string(o.value);
    std::string help = std::string(o.help);
    if (o.modes != kEveryMode) help = modeNames(o.modes, true) + ": " + help;
    out += helpEntry(names, help);
  }
  return out + R"(
Exit codes:
  0  clean end
  1  the final save of the store failed (one line on stderr says why)
  2  bad command line
  3  the game could not start (no usable scene files, or no window could be opened)
     or stopped on an internal error
  4  --autoplay: the autopilot did not win every level asked for (its last line says why)
  5  --replay: the game's state differs from the recording (one line on stderr says
     at which frame and in what)
  6  --replay: the recording cannot be read (damaged, cut short, edited or from
     another build), or --record cannot write its file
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
  // An unset, empty or relative XDG_DATA_HOME falls through to HOME; with neither usable the
  // caller gets no folder.
  if (auto xdg = absolute("XDG_DATA_HOME")) return *xdg / "fireline";
  if (auto home = absolute("HOME")) return *home / ".local" / "share" / "fireline";
  return std::nullopt;
}

}  // namespace fl::app
