// Everything that runs on the scaled clock after the per-frame callbacks:
// routine waits, delayed and repeating calls by operation name, and tweens.
//
// All of them live in one list in the order they were started. Each frame
// the list is walked once in that order, so things that end in the same
// frame run in the order they were started; what is started during the walk
// is first looked at in the next frame. Items end with their owner
// component (destroyed, or for routines and delayed calls, its object
// deactivated) and tweens also with their target.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Tween.h"

namespace fl {

class Component;
class Engine;
class GameObject;

class Scheduler {
 public:
  explicit Scheduler(Engine& engine) : engine_(engine) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;

  // Routines.
  void startRoutine(Component& owner, std::string name, Routine routine);
  void stopRoutine(Component& owner, std::string_view name);
  void stopAllRoutines(Component& owner);
  size_t routineCount(const Component& owner) const;

  // Delayed calls of an operation of the owner's class, by name.
  void invoke(Component& owner, std::string op, double delay);
  void invokeRepeating(Component& owner, std::string op, double delay, double interval);
  void cancelInvoke(Component& owner, std::string_view op);  // empty op: all of the owner
  bool isInvoking(const Component& owner, std::string_view op) const;

  // Tweens. apply gets the eased progress 0..1 each frame.
  TweenBuilder addTween(Component* owner, Handle target, double duration, std::function<void(float)> apply);
  void setTweenEase(uint64_t id, Ease ease);
  void setTweenComplete(uint64_t id, std::function<void()> f);
  // Ends the tweens on the target without running their completion.
  int killTweens(Handle target);
  size_t tweenCount(Handle target) const;

  // Called by the engine.
  void advance(double now);
  void ownerGone(const Component& owner);           // destroyed
  void ownerDeactivated(const Component& owner);    // object left the active hierarchy
  void targetGone(Handle target);
  void clear();

  // Used by the awaiters.
  void suspendFor(uint64_t routineId, double seconds);
  void suspendUntil(uint64_t routineId, std::function<bool()> condition);

 private:
  enum class Kind : uint8_t { Wait, Delayed, Tween };
  struct Item {
    Kind kind;
    bool dead = false;
    uint64_t id = 0;  // routine id (Wait) or tween id
    Ref<Component> owner;
    const Component* ownerKey = nullptr;
    double due = 0;       // wake time, next fire time, or tween start time
    double interval = 0;  // repeating call; tween duration
    std::string name;     // op name for delayed calls
    std::function<bool()> condition;
    Handle target{};
    std::function<void(float)> apply;
    std::function<void()> complete;
    Ease ease = kDefaultEase;
  };
  struct RoutineRec {
    uint64_t id;
    Routine::Handle handle;
    const Component* owner;
    std::string name;
    bool running = false;
    bool stopRequested = false;
  };

  void resume(uint64_t routineId);
  RoutineRec* routine(uint64_t id);
  void destroyRoutine(size_t index);
  void killRoutinesWhere(const std::function<bool(const RoutineRec&)>& pred);
  Item* findTween(uint64_t id);
  void compact();

  Engine& engine_;
  std::vector<Item> items_;
  std::vector<RoutineRec> routines_;
  uint64_t nextRoutineId_ = 1;
  uint64_t nextTweenId_ = 1;
  double now_ = 0;
  bool walking_ = false;
};

}  // namespace fl
