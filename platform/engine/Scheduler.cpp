#include "platform/engine/Scheduler.h"

#include <algorithm>

#include "platform/engine/ClassInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

namespace fl {

namespace {
// Frame times are sums of the frame duration; a small tolerance keeps a wait
// of exactly 3 s from slipping a frame through rounding.
constexpr double kTimeTolerance = 1e-7;
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const { h.promise().scheduler->suspendFor(h.promise().id, seconds); }
void WaitUntil::await_suspend(Routine::Handle h) const { h.promise().scheduler->suspendUntil(h.promise().id, condition); }

float applyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1.0f - 2 * (1 - t) * (1 - t);
  }
  return t;
}

TweenBuilder& TweenBuilder::ease(Ease e) {
  s_->setTweenEase(id_, e);
  return *this;
}
TweenBuilder& TweenBuilder::onComplete(std::function<void()> f) {
  s_->setTweenComplete(id_, std::move(f));
  return *this;
}

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
  for (RoutineRec& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  items_.clear();
}

Scheduler::RoutineRec* Scheduler::routine(uint64_t id) {
  for (RoutineRec& r : routines_)
    if (r.id == id) return &r;
  return nullptr;
}

void Scheduler::startRoutine(Component& owner, std::string name, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return;
  uint64_t id = nextRoutineId_++;
  h.promise().scheduler = this;
  h.promise().id = id;
  routines_.push_back({id, h, &owner, std::move(name)});
  resume(id);
}

void Scheduler::resume(uint64_t id) {
  RoutineRec* r = routine(id);
  if (!r) return;
  Routine::Handle h = r->handle;
  const Component* owner = r->owner;
  std::string name = r->name;
  r->running = true;
  h.resume();
  // The record may have moved while the routine ran (other routines started).
  auto it = std::find_if(routines_.begin(), routines_.end(), [id](const RoutineRec& x) { return x.id == id; });
  if (it == routines_.end()) return;
  it->running = false;
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& e) {
      engine_.reportError(owner, "routine " + name, e.what());
    } catch (...) {
      engine_.reportError(owner, "routine " + name, "unknown error");
    }
  }
  if (h.done() || h.promise().error || it->stopRequested) {
    // Drop the routine's pending waits too.
    for (Item& i : items_)
      if (i.kind == Kind::Wait && i.id == id) i.dead = true;
    destroyRoutine(static_cast<size_t>(it - routines_.begin()));
  }
}

void Scheduler::destroyRoutine(size_t index) {
  Routine::Handle h = routines_[index].handle;
  routines_.erase(routines_.begin() + static_cast<long>(index));
  if (h) h.destroy();
}

void Scheduler::killRoutinesWhere(const std::function<bool(const RoutineRec&)>& pred) {
  for (size_t i = 0; i < routines_.size();) {
    RoutineRec& r = routines_[i];
    if (!pred(r)) {
      ++i;
      continue;
    }
    uint64_t id = r.id;
    for (Item& it : items_)
      if (it.kind == Kind::Wait && it.id == id) it.dead = true;
    if (r.running) {
      // Stopped from inside itself: it goes when it next suspends.
      r.stopRequested = true;
      ++i;
      continue;
    }
    destroyRoutine(i);
  }
}

void Scheduler::stopRoutine(Component& owner, std::string_view name) {
  killRoutinesWhere([&](const RoutineRec& r) { return r.owner == &owner && r.name == name; });
}

void Scheduler::stopAllRoutines(Component& owner) {
  killRoutinesWhere([&](const RoutineRec& r) { return r.owner == &owner; });
}

size_t Scheduler::routineCount(const Component& owner) const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [&](const RoutineRec& r) { return r.owner == &owner && !r.stopRequested; }));
}

void Scheduler::suspendFor(uint64_t routineId, double seconds) {
  RoutineRec* r = routine(routineId);
  if (!r) return;
  Item it{Kind::Wait};
  it.id = routineId;
  it.ownerKey = r->owner;
  it.due = engine_.time().time + seconds;
  items_.push_back(std::move(it));
}

void Scheduler::suspendUntil(uint64_t routineId, std::function<bool()> condition) {
  RoutineRec* r = routine(routineId);
  if (!r) return;
  Item it{Kind::Wait};
  it.id = routineId;
  it.ownerKey = r->owner;
  it.condition = std::move(condition);
  items_.push_back(std::move(it));
}

void Scheduler::invoke(Component& owner, std::string op, double delay) { invokeRepeating(owner, std::move(op), delay, -1); }

void Scheduler::invokeRepeating(Component& owner, std::string op, double delay, double interval) {
  if (!owner.classInfo().findOp(op)) {
    engine_.reportError(&owner, "invoke", "the class has no operation named " + op);
    return;
  }
  Item it{Kind::Delayed};
  it.owner = &owner;
  it.ownerKey = &owner;
  it.name = std::move(op);
  it.due = engine_.time().time + std::max(0.0, delay);
  it.interval = interval;
  items_.push_back(std::move(it));
}

void Scheduler::cancelInvoke(Component& owner, std::string_view op) {
  for (Item& it : items_)
    if (it.kind == Kind::Delayed && it.ownerKey == &owner && (op.empty() || it.name == op)) it.dead = true;
}

bool Scheduler::isInvoking(const Component& owner, std::string_view op) const {
  return std::any_of(items_.begin(), items_.end(), [&](const Item& it) {
    return !it.dead && it.kind == Kind::Delayed && it.ownerKey == &owner && (op.empty() || it.name == op);
  });
}

TweenBuilder Scheduler::addTween(Component* owner, Handle target, double duration, std::function<void(float)> apply) {
  Item it{Kind::Tween};
  it.id = nextTweenId_++;
  if (owner) {
    it.owner = owner;
    it.ownerKey = owner;
  }
  it.target = target;
  it.due = engine_.time().time;
  it.interval = std::max(0.0, duration);
  it.apply = std::move(apply);
  items_.push_back(std::move(it));
  return TweenBuilder(*this, items_.back().id);
}

Scheduler::Item* Scheduler::findTween(uint64_t id) {
  for (Item& it : items_)
    if (it.kind == Kind::Tween && it.id == id && !it.dead) return &it;
  return nullptr;
}

void Scheduler::setTweenEase(uint64_t id, Ease ease) {
  if (Item* it = findTween(id)) it->ease = ease;
}

void Scheduler::setTweenComplete(uint64_t id, std::function<void()> f) {
  if (Item* it = findTween(id)) it->complete = std::move(f);
}

int Scheduler::killTweens(Handle target) {
  int n = 0;
  for (Item& it : items_)
    if (it.kind == Kind::Tween && !it.dead && it.target == target) {
      it.dead = true;
      ++n;
    }
  return n;
}

size_t Scheduler::tweenCount(Handle target) const {
  return static_cast<size_t>(std::count_if(items_.begin(), items_.end(), [&](const Item& it) {
    return it.kind == Kind::Tween && !it.dead && it.target == target;
  }));
}

void Scheduler::ownerGone(const Component& owner) {
  killRoutinesWhere([&](const RoutineRec& r) { return r.owner == &owner; });
  for (Item& it : items_)
    if (it.ownerKey == &owner) it.dead = true;
}

void Scheduler::ownerDeactivated(const Component& owner) {
  killRoutinesWhere([&](const RoutineRec& r) { return r.owner == &owner; });
  for (Item& it : items_)
    if (it.kind == Kind::Delayed && it.ownerKey == &owner) it.dead = true;
}

void Scheduler::targetGone(Handle target) { killTweens(target); }

void Scheduler::advance(double now) {
  now_ = now;
  size_t n = items_.size();
  for (size_t i = 0; i < n; ++i) {
    if (items_[i].dead) continue;
    switch (items_[i].kind) {
      case Kind::Wait: {
        Item& it = items_[i];
        bool ready = it.condition ? false : now + kTimeTolerance >= it.due;
        if (it.condition) {
          auto cond = it.condition;  // may throw; the routine then ends with an error line
          try {
            ready = cond();
          } catch (const std::exception& e) {
            engine_.reportError(it.ownerKey, "routine wait", e.what());
            uint64_t rid = it.id;
            killRoutinesWhere([rid](const RoutineRec& r) { return r.id == rid; });
            continue;
          }
        }
        if (!ready) break;
        items_[i].dead = true;
        resume(items_[i].id);
        break;
      }
      case Kind::Delayed: {
        Item& it = items_[i];
        if (now + kTimeTolerance < it.due) break;
        Component* owner = it.owner.get();
        if (!owner) {
          it.dead = true;
          break;
        }
        std::string op = it.name;
        if (it.interval > 0) {
          it.due += it.interval;
        } else {
          it.dead = true;
        }
        engine_.runOperation(*owner, op);
        break;
      }
      case Kind::Tween: {
        Item& it = items_[i];
        if (it.ownerKey && !it.owner.valid()) {
          it.dead = true;
          break;
        }
        double elapsed = now - it.due;
        float t = it.interval <= 0 ? 1.0f : static_cast<float>(std::min(1.0, (elapsed + kTimeTolerance) / it.interval));
        if (elapsed + kTimeTolerance >= it.interval) t = 1.0f;
        auto apply = it.apply;
        Ease ease = it.ease;
        const Component* owner = it.ownerKey;
        bool done = t >= 1.0f;
        std::function<void()> complete;
        if (done) {
          it.dead = true;
          complete = std::move(it.complete);
        }
        try {
          apply(applyEase(ease, t));
        } catch (const std::exception& e) {
          engine_.reportError(owner, "tween", e.what());
          items_[i].dead = true;
          break;
        }
        if (done && complete) {
          try {
            complete();
          } catch (const std::exception& e) {
            engine_.reportError(owner, "tween completion", e.what());
          }
        }
        break;
      }
    }
  }
  compact();
}

void Scheduler::compact() {
  items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Item& it) { return it.dead; }), items_.end());
}

}  // namespace fl
