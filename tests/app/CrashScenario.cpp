#include "tests/app/CrashScenario.h"

#include <bit>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "tests/app/DriverProcess.h"

namespace fl::test {

namespace {

using Json = nlohmann::ordered_json;

std::string floatText(float f) {
  if (std::isnan(f)) return "float:nan";
  return "float:" + std::to_string(std::bit_cast<uint32_t>(f));
}

// The answer to "store.keys" as a state.
StoreState stateOfKeysAnswer(const Json& keysAnswer);

// The recording session: every command waits for its answer.
class Recorder {
 public:
  Recorder(const std::string& binary, const std::vector<std::string>& args) : process_(binary, args) {
    out_.moments.push_back(storeNow());
    scenes_.push_back(ask({{"cmd", "scene"}}).at("scene").get<std::string>());
  }

  // A read-only question: not part of the script.
  Json ask(const Json& command) {
    if (!process_.send(command.dump() + "\n")) throw std::runtime_error("the game went away at " + command.dump());
    std::string line;
    if (!process_.readLine(line, DriverProcess::Clock::now() + std::chrono::minutes(2)))
      throw std::runtime_error("no answer to " + command.dump());
    Json a = Json::parse(line);
    if (!a.value("ok", false)) throw std::runtime_error(command.dump() + " was refused: " + line);
    return a;
  }

  // A command that changes the game: part of the script.
  Json act(const Json& command) {
    Json a = ask(command);
    const bool flush = command.at("cmd") == "store.flush";
    addMoment();
    out_.script.push_back({command.dump(), flush, out_.moments.size() - 1, -1});
    merging_ = false;
    return a;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      const Json a = ask({{"cmd", "step"}});
      addMoment();
      if (!merging_) out_.script.push_back({"", true, 0, 0});
      ScriptCommand& step = out_.script.back();
      step.lastMoment = out_.moments.size() - 1;
      step.frameAfter = a.at("frame").get<int64_t>();
      ++framesInStep_[out_.script.size() - 1];
      merging_ = true;
    }
  }

  int storedInt(std::string_view key) {
    return ask({{"cmd", "store.get"}, {"key", key}, {"kind", "int"}}).at("value").get<int>();
  }
  const std::string& scene() const { return scenes_.back(); }

  // Live instances of a behaviour that are active in the hierarchy: index and state.
  std::vector<std::pair<int, Json>> active(std::string_view type) {
    std::vector<std::pair<int, Json>> out;
    const Json list = ask({{"cmd", "find"}, {"type", type}}).at("value");
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].at("activeInHierarchy").get<bool>()) out.emplace_back(static_cast<int>(i), list[i]);
    return out;
  }

  CrashScenario finish() {
    for (size_t i = 0; i < out_.script.size(); ++i) {
      ScriptCommand& c = out_.script[i];
      if (c.line.empty()) c.line = Json{{"cmd", "step"}, {"frames", framesInStep_.at(i)}}.dump();
      // A frame that switches scenes writes the store before the switch, so
      // the store after it is not what it wrote; no step ends on one.
      if (c.frameAfter >= 0 && switched_.count(c.lastMoment))
        throw std::runtime_error("script command " + std::to_string(i) + " ends on a scene switch; add a frame");
    }
    return std::move(out_);
  }

 private:
  StoreState storeNow() { return stateOfKeysAnswer(ask({{"cmd", "store.keys"}})); }
  void addMoment() {
    out_.moments.push_back(storeNow());
    scenes_.push_back(ask({{"cmd", "scene"}}).at("scene").get<std::string>());
    if (scenes_.back() != scenes_[scenes_.size() - 2]) switched_.insert(out_.moments.size() - 1);
  }

  DriverProcess process_;
  CrashScenario out_;
  std::vector<std::string> scenes_;  // active scene at each moment
  std::set<size_t> switched_;        // moments reached by a frame that switched scenes
  std::map<size_t, int> framesInStep_;
  bool merging_ = false;
};

Json press(std::string_view path) { return {{"cmd", "press"}, {"path", path}}; }

void expect(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error("the session went wrong: " + what);
}

void buyInTheShop(Recorder& r) {
  r.act({{"cmd", "store.set"}, {"key", "score"}, {"kind", "int"}, {"value", 9000}});
  r.act({{"cmd", "load"}, {"scene", "MainMenu"}});
  r.frames(2);
  expect(r.scene() == "MainMenu", "the main menu did not open");
  r.act(press("Canvas/MainMenuPanel/Guns"));
  r.frames(1);  // the shop takes the panel state of the last frame
  for (const char* gun : {"Mp5", "Sniper"}) {
    const std::string panel = std::string(gun) == "Sniper" ? "SniperInforPanel" : std::string(gun) + "InfoPanel";
    r.act(press(std::string("Canvas/GunPanel/Selector/") + gun + "Select"));
    r.act(press("Canvas/GunPanel/" + panel + "/" + gun + "Buy"));
    r.frames(1);
    expect(r.storedInt(gun) == 1, std::string("the ") + gun + " was not bought");
  }
  expect(r.storedInt("score") == 4000, "the two guns did not cost 5000");
  r.act({{"cmd", "store.flush"}});
}

// Shows every hidden group above `path`, as a QA script does to reach a
// part of a level without playing up to it.
void showAncestors(Recorder& r, const std::string& path) {
  for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string ancestor = path.substr(0, slash);
    if (!r.ask({{"cmd", "object"}, {"path", ancestor}}).at("value").at("active").get<bool>())
      r.act({{"cmd", "active"}, {"path", ancestor}, {"value", true}});
  }
}

// The stored level (the first), played for what it writes: the first coin in
// reach, its soldiers killed (their group shown at once if the mission has
// not shown it yet), the win the mission would report, and Next.
void playTheFirstLevel(Recorder& r) {
  r.act({{"cmd", "load"}, {"scene", "GamePlay"}});
  r.frames(2);
  expect(r.scene() == "GamePlay", "the gameplay scene did not open");
  r.act(press("UI/MissionPanel/Accept"));
  r.frames(2);
  const std::vector<std::pair<int, Json>> missions = r.active("MissionAI");
  expect(missions.size() == 1, "not exactly one mission running");
  const std::string level = missions[0].second.at("path").get<std::string>() + "/";

  const int startScore = r.storedInt("score");
  const auto coins = r.active("PickupScore");
  expect(!coins.empty(), "no coin to pick up in " + level);
  r.act({{"cmd", "trigger"}, {"type", "PickupScore"}, {"index", coins[0].first}, {"event", "enter"}});
  r.frames(2);
  const int afterCoin = r.storedInt("score");
  expect(afterCoin > startScore, "the coin paid nothing");

  if (r.active("SoldierDamage").empty()) {
    const Json all = r.ask({{"cmd", "find"}, {"type", "SoldierDamage"}}).at("value");
    for (const Json& soldier : all)
      if (const std::string path = soldier.at("path").get<std::string>(); path.starts_with(level)) {
        showAncestors(r, path);
        break;
      }
    r.frames(1);
  }
  const auto soldiers = r.active("SoldierDamage");
  expect(!soldiers.empty(), "no soldier in " + level);
  for (const auto& [index, state] : soldiers) {
    r.act({{"cmd", "set"}, {"type", "SoldierDamage"}, {"field", "clearAfter"}, {"value", 0.1}, {"index", index}});
    r.act({{"cmd", "call"}, {"type", "SoldierDamage"}, {"op", "ApplyDamage"}, {"args", {1000}}, {"index", index}});
  }
  r.frames(2);
  expect(r.storedInt("score") > afterCoin, "the kills paid nothing");

  r.act({{"cmd", "call"}, {"type", "GameManager"}, {"op", "LevelComplete"}});
  r.frames(2);
  expect(r.storedInt("levelUnlock") == 2, "the win did not unlock level 2");
  r.act(press("UI/LevelCompletePanel/Next"));
  r.frames(3);
  expect(r.storedInt("level") == 2, "Next did not store level 2");
}

StoreState stateOfKeysAnswer(const Json& keysAnswer) {
  StoreState s;
  for (const Json& e : keysAnswer.at("value")) {
    const std::string kind = e.at("kind").get<std::string>();
    const Json& v = e.at("value");
    std::string text;
    if (kind == "int") text = "int:" + std::to_string(v.get<int64_t>());
    else if (kind == "string") text = "string:" + v.get<std::string>();
    else if (v.is_string()) text = v == "NaN" ? "float:nan" : floatText(v == "Infinity" ? INFINITY : -INFINITY);
    else text = floatText(static_cast<float>(v.get<double>()));
    s[e.at("key").get<std::string>()] = text;
  }
  return s;
}

}  // namespace

StoreState storeStateOf(const std::vector<store::Entry>& entries) {
  StoreState s;
  for (const store::Entry& e : entries) {
    if (const int32_t* i = std::get_if<int32_t>(&e.value)) s[e.key] = "int:" + std::to_string(*i);
    else if (const float* f = std::get_if<float>(&e.value)) s[e.key] = floatText(*f);
    else s[e.key] = "string:" + std::get<std::string>(e.value);
  }
  return s;
}

CrashScenario recordScenario(const std::string& binary, const std::vector<std::string>& args) {
  Recorder r(binary, args);
  buyInTheShop(r);
  playTheFirstLevel(r);
  return r.finish();
}

std::string judgeRecovered(const CrashScenario& s, size_t answered, const StoreState& disk) {
  // The last promise: the store as the last answered step or flush left it
  // (before any commit: the empty store of a fresh data folder).
  std::optional<size_t> promised;
  for (size_t i = 0; i < answered && i < s.script.size(); ++i)
    if (s.script[i].commits) promised = s.script[i].lastMoment;
  // The process may have got as far as the end of the command it was on.
  const size_t reached = answered < s.script.size() ? s.script[answered].lastMoment : s.moments.size() - 1;
  const size_t from = promised ? *promised + 1 : 0;

  std::set<std::string> keys;
  for (const auto& [k, v] : disk) keys.insert(k);
  for (size_t m = promised.value_or(0); m <= reached; ++m)
    for (const auto& [k, v] : s.moments[m]) keys.insert(k);

  std::string problems;
  auto valueAt = [](const StoreState& st, const std::string& k) {
    auto it = st.find(k);
    return it == st.end() ? std::string("absent") : it->second;
  };
  for (const std::string& k : keys) {
    const std::string found = valueAt(disk, k);
    std::set<std::string> allowed{promised ? valueAt(s.moments[*promised], k) : "absent"};
    for (size_t m = from; m <= reached; ++m) allowed.insert(valueAt(s.moments[m], k));
    if (allowed.count(found)) continue;
    std::string list;
    for (const std::string& a : allowed) list += (list.empty() ? "" : " or ") + a;
    problems += "\"" + k + "\" is " + found + ", expected " + list + "; ";
  }
  return problems;
}

}  // namespace fl::test
