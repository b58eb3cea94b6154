// What the played level holds right now, as a player sees it: the level
// geometry, the volumes that lose the level, the soldiers still standing,
// the zones to hold, and the coins and medkits lying about. Taken by a
// full look over the scene every few frames (it costs a pass over every
// component); between looks the pilot follows the references it holds.
#pragma once

#include <cstdint>
#include <vector>

#include "app/autopilot/NavGrid.h"
#include "gameplay/InputCue.h"
#include "gameplay/TriggerCall.h"
#include "gameplay/Tutorial.h"
#include "platform/engine/Engine.h"
#include "platform/kits/shooter/SoldierDamage.h"

namespace fl::app::autopilot {

// A trigger volume's box and the body layers it reacts to.
struct Volume {
  Ref<GameObject> object;
  Box box;
  int bodyMask = -1;
  bool reacts(int layer) const { return (bodyMask & layer) != 0; }
  Vec3 centre() const { return (box.min + box.max) * 0.5f; }
};

// A volume that runs scene bindings when the player walks in.
struct CallZone {
  Volume volume;
  Ref<TriggerCall> call;
};

struct LevelScan {
  std::vector<Box> solids;
  std::vector<Volume> hazards, zones, coins, medkits;
  std::vector<Ref<kits::SoldierDamage>> soldiers;  // active, still standing
  std::vector<Ref<GameObject>> weaponPickups;      // weapons and ammunition lying about
  std::vector<CallZone> callZones;                 // places that tell the level the player got there
  std::vector<Ref<InputCue>> inputCues;            // controls the level listens to (the tutorial's)
  Ref<Tutorial> tutorial;                          // the level's help prompts, once switched on
  int soldiersInLevel = 0;  // every soldier under the played level, standing or not, active or not
  // Changes whenever the level geometry or the hazards change (a gate
  // rising, a zone switched on), so the grid is built again only then.
  uint64_t layoutStamp = 0;

  void take(Engine& engine, const GameObject* levelRoot);
};

bool isStanding(const kits::SoldierDamage& s);

}  // namespace fl::app::autopilot
