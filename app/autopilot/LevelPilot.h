// Plays the level once the briefing is accepted: chooses what to do next
// from what the level holds (a soldier in sight to fight, a medkit when
// hurt, the mission's zone to hold, soldiers to seek out, coins and
// ammunition to pick up, the open tutorial prompt), finds the way there
// and works the controls to get it done, on foot or at the wheel.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/ControlFeed.h"
#include "app/autopilot/EventLog.h"
#include "app/autopilot/Fingers.h"
#include "app/autopilot/LevelScan.h"
#include "app/autopilot/LookControl.h"
#include "app/autopilot/Navigator.h"
#include "app/autopilot/PlayerBody.h"
#include "app/autopilot/TutorialCoach.h"

namespace fl::app::autopilot {

class LevelPilot {
 public:
  LevelPilot(Engine& engine, ControlFeed& controls, Fingers& fingers, EventLog& log);

  // A new play of a level: nothing learnt in the last one is kept.
  void begin(int level);
  // Decides the controls for the next frame.
  void frame();
  // The latest look at the level, and whether it was taken for this frame.
  const LevelScan* scan() const { return scanned_ ? &scan_ : nullptr; }
  bool scanFresh() const { return scanFresh_; }

 private:
  enum class Goal { None, Medkit, Zone, Hunt, Coin, Ammo, Tutorial };
  struct Plan {
    Goal goal = Goal::None;
    Vec3 point{};
    Ref<GameObject> object;
    const Volume* zone = nullptr;
  };

  void rescan();
  void onFoot(const PlayerBody& me, double now);
  void drive(const PlayerBody& me, double now);
  Plan choose(const PlayerBody& me, const TutorialAsk& ask, bool fighting, double now);
  kits::SoldierDamage* pickTarget(const PlayerBody& me);
  // Where a soldier in sight of `eye` shows: its chest, else its head.
  std::optional<Vec3> visiblePart(const PlayerBody& me, Vec3 eye, const kits::SoldierDamage& s);
  // Where to go for a soldier out of sight: to it, or, when no way leads
  // there (a roof, a tower), to a place it can be seen and shot from.
  Vec3 huntPoint(const PlayerBody& me, const kits::SoldierDamage& s, double now);
  bool inside(const PlayerBody& me, const Volume& zone, float shrink) const;
  void noteZone(const PlayerBody& me, double now);
  // Feeds the stick toward `toward` (ground plane), relative to the view.
  void walk(const PlayerBody& me, Vec2 toward);
  void watchWeapon(const PlayerBody& me);

  Engine& engine_;
  ControlFeed& controls_;
  Fingers& fingers_;
  EventLog& log_;
  TutorialCoach coach_;
  LookControl look_;
  Navigator nav_;
  LevelScan scan_;
  bool scanned_ = false, scanFresh_ = false;
  int level_ = 0;
  uint64_t frames_ = 0;
  PlayerBody me_;
  Ref<kits::SoldierDamage> target_;
  Vec3 aimAt_{};
  Ref<kits::SoldierDamage> huntFor_;
  Vec3 huntPoint_{};
  double huntCheckedAt_ = -1e9;
  Ref<GameObject> zoneIn_;
  double zoneSince_ = 0;
  std::vector<std::pair<Ref<GameObject>, double>> zonesDone_;  // zone, when it was held
  double sidestepUntil_ = 0;
  float sidestep_ = 1;
  double idleSince_ = -1;
  std::string weapon_;
  double fireBlockedSince_ = -1;
  double nextChange_ = 0;
};

}  // namespace fl::app::autopilot
