// The autopilot on the real game: it gets through the screens and the first
// levels by the buttons and the touch controls, tells each event in one
// line, does the same again with the same seed, and says why when it stops.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "app/autopilot/Autopilot.h"
#include "core/StoreKeys.h"
#include "platform/store/Store.h"
#include "tests/app/GameSession.h"
#include "tests/support/ScratchFiles.h"

namespace fl::test {
namespace {

using app::autopilot::PlayRules;
using app::autopilot::runAutoplay;

// "[12.3s] text": seconds with one decimal, then the event.
bool stamped(const std::string& line) {
  size_t i = 1;
  auto digits = [&] {
    const size_t from = i;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
    return i > from;
  };
  return line.starts_with("[") && digits() && i < line.size() && line[i++] == '.' && digits() &&
         line.compare(i, 3, "s] ") == 0 && line.size() > i + 3;
}

// The text after the stamp.
std::string eventOf(const std::string& line) {
  const size_t at = line.find("] ");
  return at == std::string::npos ? line : line.substr(at + 2);
}

bool hasEvent(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const auto& l : lines)
    if (eventOf(l).starts_with(prefix)) return true;
  return false;
}

size_t countEvents(const std::vector<std::string>& lines, const std::string& prefix) {
  size_t n = 0;
  for (const auto& l : lines) n += eventOf(l).starts_with(prefix);
  return n;
}

std::string play(uint64_t seed, const PlayRules& rules, app::autopilot::AutoplayResult* result = nullptr) {
  GameSession game(seed);
  std::ostringstream out;
  auto r = runAutoplay(game.engine(), rules, 1.0 / 60.0, out);
  if (result) *result = r;
  return out.str();
}

TEST(AutopilotRun, WinsTheFirstTwoLevelsAndTellsEveryEventOnItsOwnLine) {
  GameSession game;
  std::ostringstream out;
  PlayRules rules;
  rules.levels = 2;
  const auto result = runAutoplay(game.engine(), rules, 1.0 / 60.0, out);
  const std::vector<std::string> lines = linesOf(out.str());
  EXPECT_TRUE(result.won) << out.str();
  EXPECT_EQ(result.levelsWon, 2);

  for (const auto& l : lines) EXPECT_TRUE(stamped(l)) << l;
  for (const char* e : {"scene Splash", "scene MainMenu", "choose level 1", "scene LevelSelection", "scene GamePlay",
                        "level 1: briefing accepted: \"", "level 1: weapon ", "level 1: tutorial 1/9 done (CharacterMove)",
                        "level 1: tutorial 9/9 done (Radar)", "level 1: kill (1/", "level 1: stage done (1/",
                        "level 1: level complete", "unlock level 2", "level 2: level complete", "unlock level 3",
                        "autopilot: won levels 1 to 2, "})
    EXPECT_TRUE(hasEvent(lines, e)) << "no event \"" << e << "\" in\n" << out.str();
  EXPECT_EQ(countEvents(lines, "level 1: tutorial "), 9u);
  EXPECT_EQ(eventOf(lines.back()).rfind("autopilot: won levels 1 to 2", 0), 0u);
  // Played as a player plays: the progress is the game's own, stored by it.
  EXPECT_EQ(game.engine().store().getInt(keys::LevelUnlock, 1), 3);
  EXPECT_GT(game.engine().store().getInt(keys::Score, 0), 0);
}

TEST(AutopilotRun, TheSameSeedPlaysTheSameGameAndAnotherSeedAnotherOne) {
  PlayRules rules;
  rules.levels = 1;
  const std::string first = play(11, rules), again = play(11, rules), other = play(12, rules);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other) << "the coins paid are drawn with the seeded generator";
}

TEST(AutopilotRun, APlayThatGoesNowhereIsGivenUpThroughThePauseMenuAndTheRunEndsWithItsReason) {
  PlayRules rules;
  rules.levels = 1;
  rules.secondsPerPlay = 4;  // far too short for the tutorial
  rules.replays = 1;
  app::autopilot::AutoplayResult result;
  const std::vector<std::string> lines = linesOf(play(7, rules, &result));
  EXPECT_FALSE(result.won);
  EXPECT_EQ(result.levelsWon, 0);
  EXPECT_EQ(result.reason, "level 1 could not be won");
  // The way out is the pause panel's main-menu button, then the menus again.
  EXPECT_EQ(countEvents(lines, "level 1: giving up this play after 4 s"), 2u) << "one play and one replay";
  EXPECT_EQ(countEvents(lines, "scene MainMenu"), 2u) << "the first visit and the way back after the first give-up";
  EXPECT_EQ(eventOf(lines.back()), "autopilot: stopped after winning 0 of 1 levels: level 1 could not be won");
}

}  // namespace
}  // namespace fl::test
