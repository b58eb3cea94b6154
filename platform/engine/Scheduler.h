// Everything that runs on the scaled clock after the per-frame callbacks:
// routine waits, delayed and repeating calls by operation name, one-shot
// timers, and tweens.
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
#include <variant>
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

  // Calls fn once, delay seconds of scaled time from now. It ends with its
  // owner's destruction only: like a tween, it goes on while the owner's
  // object is inactive.
  void after(Component& owner, double delay, std::function<void()> fn);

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
  // A routine suspended until a time or until its condition holds.
  struct RoutineWait {
    uint64_t routine = 0;
    double wakeAt = 0;                // when there is no condition
    std::function<bool()> condition;  // tested once per frame
  };
  // An operation of the owner's class called by name.
  struct DelayedCall {
    std::string op;
    double dueAt = 0;
    double repeatEvery = 0;  // 0 or less: once
  };
  // A function called once, a delay after it was set.
  struct Timer {
    double startedAt = 0;
    double delay = 0;
    std::function<void()> fn;
  };
  struct TweenRun {
    uint64_t id = 0;
    Handle target{};
    double startedAt = 0;
    double duration = 0;
    std::function<void(float)> apply;  // gets the eased progress 0..1
    std::function<void()> complete;
    Ease ease = kDefaultEase;
  };
  struct Item {
    std::variant<RoutineWait, DelayedCall, Timer, TweenRun> what;
    Ref<Component> owner;  // unset for routine waits
    const Component* ownerKey = nullptr;
    bool dead = false;
  };
  struct RoutineRec {
    uint64_t id;
    Routine::Handle handle;
    const Component* owner;
    std::string name;
    bool running = false;
    bool stopRequested = false;
  };

  // One step of each kind at items_[i]; whatever they call may add items,
  // so nothing holds a reference into items_ across a call out.
  void step(size_t i, RoutineWait& wait);
  void step(size_t i, DelayedCall& call);
  void step(size_t i, Timer& timer);
  void step(size_t i, TweenRun& tween);
  template <class Kind, class Pred>
  void markDead(Pred pred);
  bool reached(double startedAt, double length) const;

  void resume(uint64_t routineId);
  RoutineRec* routine(uint64_t id);
  void destroyRoutine(size_t index);
  void killRoutinesWhere(const std::function<bool(const RoutineRec&)>& pred);
  TweenRun* findTween(uint64_t id);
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
