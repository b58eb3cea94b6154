// The command line: what each option sets, and one clear line for each
// refusal.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/Options.h"
#include "tests/support/CaseName.h"

namespace fl::app {
namespace {

// Gives argument lists to parseCommandLine and compares what comes back: the action, the option
// values or the exact error text. Accepted lines are checked field by field, the help text is
// turned back into command lines so that it cannot drift from the parser, and refused lines come
// from a table. The default data folder is tested last, against a map that plays the environment.
ParsedCommandLine parse(std::vector<std::string_view> args) { return parseCommandLine(args); }

TEST(CommandLine, DefaultsAreAHeadlessRunOfTheScenesFoundBesideTheBinary) {
  ParsedCommandLine p = parse({});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.action, Action::Run);
  EXPECT_EQ(p.options.mode, Mode::Headless);
  // An empty path means the option was not given; the parser itself fills in no folder.
  EXPECT_TRUE(p.options.dataDir.empty());
  EXPECT_TRUE(p.options.sceneDir.empty());
  EXPECT_DOUBLE_EQ(p.options.frameSeconds, 1.0 / 60.0);
  EXPECT_FALSE(p.options.logLevel);
  EXPECT_FALSE(p.options.seed);
}

TEST(CommandLine, EveryOptionSetsItsValueInBothSpellings) {
  // Mixes the "--name value" and "--name=value" spellings in one line. For
  // --setting=crosspromo.probeMarker=b=c the first equals sign ends the option name and the second
  // ends the key, so the value keeps the third: "b=c".
  ParsedCommandLine p = parse({"--drive", "--data-dir", "/tmp/d", "--seed=42", "--fixed-dt", "0.02", "--setting",
                               "ads.loadDelay=0", "--setting=crosspromo.probeMarker=b=c", "--log-level", "warning", "--scene-dir=/s"});
  ASSERT_TRUE(p.ok()) << p.error;
  const Options& o = p.options;
  EXPECT_EQ(o.mode, Mode::Drive);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_DOUBLE_EQ(o.frameSeconds, 0.02);
  EXPECT_EQ(o.settings, (std::vector<std::pair<std::string, std::string>>{{"ads.loadDelay", "0"}, {"crosspromo.probeMarker", "b=c"}}));
  EXPECT_EQ(o.logLevel, LogLevel::Warning);
  EXPECT_EQ(o.sceneDir, "/s");
}

TEST(CommandLine, WindowRunsTakeASizeAndAutoplay) {
  const ParsedCommandLine p = parse({"--window", "--window-size=2340x1080", "--autoplay", "2"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.options.windowSize, (std::pair<int, int>{2340, 1080}));
  EXPECT_EQ(p.options.autoplayLevels, 2);
}

TEST(CommandLine, HeadlessRunsTakeFramesSecondsAndAutoplay) {
  ParsedCommandLine p = parse({"--headless", "--autoplay", "3", "--seconds", "2.5"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.options.autoplayLevels, 3);
  EXPECT_EQ(p.options.seconds, 2.5);
  // No mode is named here, so the headless default must accept --frames. 1000000 is the top of the
  // range; the table below refuses 1000001.
  p = parse({"--frames", "1000000"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.options.frames, 1000000);
}

TEST(CommandLine, HelpAndVersionEndTheParse) {
  // The parse stops at --help, so the unknown option after it is not reported.
  EXPECT_EQ(parse({"--help", "--bogus"}).action, Action::Help);
  EXPECT_EQ(parse({"-h"}).action, Action::Help);
  EXPECT_EQ(parse({"--version"}).action, Action::Version);
  EXPECT_NE(helpText().find("Exit codes:"), std::string::npos);
  EXPECT_EQ(versionText().rfind("fireline ", 0), 0u);
}

// The help and the parser agree: every option listed is taken with a value
// of the shape shown, and one listed for a mode is refused in another.
TEST(CommandLine, HelpListsWhatTheParserTakes) {
  // Maps each value word used in the help to a value the parser accepts for it. A new value word
  // in the help needs an entry here, or its option is tried without a value and refused.
  const std::map<std::string, std::string_view> sample = {{"N", "3"},        {"DIR", "/tmp"}, {"S", "0.5"},
                                                          {"FILE", "f.png"}, {"SECONDS", "1"}, {"LEVEL", "info"},
                                                          {"KEY=VALUE", "ads.loadDelay=0"}, {"ADDRESS", "4000"}, {"WxH", "720x1280"}};
  std::set<std::string> listed;
  std::istringstream help(helpText());
  for (std::string line; std::getline(help, line);) {
    // Option lines are told by two spaces and a dash; headings and other text are passed over.
    if (!line.starts_with("  -")) continue;
    std::istringstream words(line);
    std::string name, word;
    words >> name;
    if (name.ends_with(",")) {  // "-h, --help": both spellings
      listed.insert(name.substr(0, name.size() - 1));
      words >> name;
    }
    listed.insert(name);
    // These are views into name, so name must not change from here to the end of the iteration.
    std::vector<std::string_view> args{name};
    words >> word;
    // The word after the name is either a value word or already the start of the description. A
    // value word is consumed, so that in both cases word ends up holding the first word of the
    // description.
    if (auto shape = sample.find(word); shape != sample.end()) {
      args.push_back(shape->second);
      words >> word;
    }
    // A description that starts with "window:" or "headless:" ties its option to that mode. With
    // any other start the option is tried without a mode, and the refusal check below is skipped.
    std::string_view mode = word == "window:" ? "--window" : word == "headless:" ? "--headless" : "";
    std::vector<std::string_view> inMode = args;
    if (!mode.empty()) inMode.insert(inMode.begin(), mode);
    ParsedCommandLine p = parse(inMode);
    // An option that needs a partner, such as --screenshot without --after, is refused when given
    // alone. That message still proves the parser knows the option, so it counts as taken.
    EXPECT_TRUE(p.ok() || p.error.ends_with("go together")) << line << "\n" << p.error;
    if (mode.empty()) continue;
    // The modes recognised above are window and headless, so --drive is the wrong mode for every
    // option that gets here. args was left without a mode for this purpose; inMode is a separate
    // copy.
    args.insert(args.begin(), "--drive");
    EXPECT_EQ(parse(args).error, "option " + name + " applies to " + std::string(mode) + " runs only") << line;
  }
  // Comparing the whole set catches an option dropped from the help as well as one added to it, so
  // a new option has to be entered here too.
  EXPECT_EQ(listed, (std::set<std::string>{"--headless", "--drive", "--window", "--data-dir", "--scene-dir", "--seed",
                                           "--fixed-dt", "--setting", "--log-level", "--autoplay", "--frames",
                                           "--seconds", "--screenshot", "--after", "--drive-script", "--fps-report",
                                           "--window-size", "-h", "--help", "--version", "--drive-listen", "--drive-listen-any",
                                           "--record", "--replay"}));
}

// A refused command line and its complete error text. The views point at string literals, which
// live as long as the program, so the table can be kept and copied freely.
struct BadLine {
  std::vector<std::string_view> args;
  const char* error;
  friend void PrintTo(const BadLine& b, std::ostream* os) {
    for (auto a : b.args) *os << a << " ";
  }
};

class RefusedCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(RefusedCommandLine, GivesOneClearLine) {
  ParsedCommandLine p = parse(GetParam().args);
  EXPECT_EQ(p.error, GetParam().error);
  EXPECT_EQ(p.error.find('\n'), std::string::npos);
}

// The messages are the parser's own; the executable puts "fireline: " in front when it prints
// them. Some rows also fix the order of the checks: "--window --after -1" is refused for its
// value, not for the absent --screenshot, so values are checked before pairs.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedCommandLine,
    ::testing::Values(
        BadLine{{"--bogus"}, "unknown option '--bogus'"}, BadLine{{"-x"}, "unknown option '-x'"},
        BadLine{{"play"}, "unexpected argument 'play'"}, BadLine{{"--seed"}, "option --seed needs a value"},
        BadLine{{"--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615, got '-1'"},
        BadLine{{"--seed", "12x"}, "--seed needs a whole number from 0 to 18446744073709551615, got '12x'"},
        BadLine{{"--fixed-dt", "0"}, "--fixed-dt needs a frame time in seconds from 0.0001 to 1, got '0'"},
        BadLine{{"--fixed-dt=nan"}, "--fixed-dt needs a frame time in seconds from 0.0001 to 1, got 'nan'"},
        BadLine{{"--fixed-dt", "2"}, "--fixed-dt needs a frame time in seconds from 0.0001 to 1, got '2'"},
        BadLine{{"--setting", "novalue"}, "--setting needs KEY=VALUE, got 'novalue'"},
        BadLine{{"--setting", "=v"}, "--setting needs KEY=VALUE, got '=v'"},
        BadLine{{"--setting", "nokey.x=1"},
                "--setting: unknown setting 'nokey.x'; did you mean store.host, ads.consent?"},
        BadLine{{"--setting", "store.hots=https://a.test"},
                "--setting: unknown setting 'store.hots'; did you mean store.host?"},
        BadLine{{"--setting", "web.timeout=3"},
                "--setting: unknown setting 'web.timeout'; did you mean web.totalTimeout, web.connectTimeout?"},
        BadLine{{"--setting", "web.connectTimeout=abc"},
                "--setting: setting web.connectTimeout takes a number of 0 or more, got 'abc'"},
        BadLine{{"--setting", "web.maxBodyBytes=1.5"},
                "--setting: setting web.maxBodyBytes takes a whole number of 0 or more, got '1.5'"},
        BadLine{{"--setting", "web.verifyTls=maybe"}, "--setting: setting web.verifyTls takes true or false, got 'maybe'"},
        BadLine{{"--setting", "store.host=store.example"},
                "--setting: setting store.host takes an http or https address, got 'store.example'"},
        BadLine{{"--setting", "levelSelection=Generated"},
                "--setting: setting levelSelection takes classic or generated, got 'Generated'"},
        BadLine{{"--setting", "ads.consent=yes"}, "--setting: setting ads.consent takes off or required, got 'yes'"},
        BadLine{{"--setting", "ads.interstitialMinGap=-5"},
                "--setting: setting ads.interstitialMinGap takes a number of 0 or more, got '-5'"},
        BadLine{{"--setting", "controls.layoutTool=on"},
                "--setting: unknown setting 'controls.layoutTool'; did you mean controls.layoutTools?"},
        BadLine{{"--log-level", "debug"}, "--log-level needs info, warning or error, got 'debug'"},
        BadLine{{"--data-dir="}, "option --data-dir needs a folder, got an empty value"},
        BadLine{{"--drive=yes"}, "option --drive takes no value"},
        BadLine{{"--drive", "--headless"}, "options --drive and --headless cannot be combined: choose one mode"},
        BadLine{{"--frames", "-1"}, "--frames needs a whole number from 0 to 1000000, got '-1'"},
        BadLine{{"--frames", "1000001"}, "--frames needs a whole number from 0 to 1000000, got '1000001'"},
        BadLine{{"--seconds", "inf"}, "--seconds needs a number of seconds from 0 to 86400, got 'inf'"},
        BadLine{{"--autoplay", "0"}, "--autoplay needs a number of levels of at least 1, got '0'"},
        BadLine{{"--frames", "5", "--seconds", "1"}, "options --frames and --seconds cannot be combined: give one"},
        BadLine{{"--drive", "--frames", "5"}, "option --frames applies to --headless runs only"},
        BadLine{{"--drive", "--autoplay", "2"}, "option --autoplay applies to --headless and --window runs only"},
        BadLine{{"--window", "--screenshot", "a.png"}, "options --screenshot FILE and --after SECONDS go together"},
        BadLine{{"--window", "--after", "-1"}, "--after needs a number of seconds from 0 to 86400, got '-1'"},
        BadLine{{"--headless", "--fps-report"}, "option --fps-report applies to --window runs only"},
        BadLine{{"--window", "--window-size", "720"}, "--window-size needs WIDTHxHEIGHT, 16 to 16384 pixels a side, got '720'"},
        BadLine{{"--window", "--window-size", "8x1280"}, "--window-size needs WIDTHxHEIGHT, 16 to 16384 pixels a side, got '8x1280'"},
        BadLine{{"--headless", "--window-size", "720x1280"}, "option --window-size applies to --window runs only"}),
    [](const auto& p) {
      std::string line;
      for (auto a : p.param.args) line += std::string(a) + " ";
      return fl::test::caseName(line);
    });

TEST(DataFolder, FollowsXdgDataHomeThenHome) {
  std::map<std::string, const char*> env;
  // Answers as getenv does, with null for a variable that is not set. The map is captured by
  // reference, so each change to env below is seen by the next call.
  auto lookup = [&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second;
  };
  // With neither variable set there is no folder to offer, and the result is empty.
  EXPECT_FALSE(defaultDataDir(lookup));
  env["HOME"] = "/home/ace";
  EXPECT_EQ(defaultDataDir(lookup), std::filesystem::path("/home/ace/.local/share/fireline"));
  // A relative XDG_DATA_HOME is passed over in favour of HOME. An absolute one wins and gets just
  // "fireline" appended, where HOME gets ".local/share/fireline"; an empty one counts as not set.
  env["XDG_DATA_HOME"] = "relative/ignored";
  EXPECT_EQ(defaultDataDir(lookup), std::filesystem::path("/home/ace/.local/share/fireline"));
  env["XDG_DATA_HOME"] = "/data";
  EXPECT_EQ(defaultDataDir(lookup), std::filesystem::path("/data/fireline"));
  env["XDG_DATA_HOME"] = "";
  EXPECT_EQ(defaultDataDir(lookup), std::filesystem::path("/home/ace/.local/share/fireline"));
}

}  // namespace
}  // namespace fl::app
