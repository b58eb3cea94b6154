/*
 * Runs timed work from one list, items_, whose entries are routine waits, delayed calls, timers or
 * tweens. The public calls append items or mark them dead; advance sets now_, steps each live item
 * by its kind, then erases the dead ones. Until then a dead item keeps its slot, so indexes stay
 * valid while callbacks add or cancel work. Routines have their own records in routines_, and
 * items refer to them by id: a wait that comes due resumes its routine, which normally suspends
 * again by queuing a new wait.
 */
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

// The awaiter finds its scheduler and routine through the promise, which startRoutine fills in
// before the first resume.
void WaitSeconds::await_suspend(Routine::Handle h) const { h.promise().scheduler->suspendFor(h.promise().id, seconds); }
void WaitUntil::await_suspend(Routine::Handle h) const { h.promise().scheduler->suspendUntil(h.promise().id, condition); }

// Progress outside 0..1 is clamped first. The halves of InOutQuad meet at 0.5: t = 0.25 gives 2 *
// 0.0625 = 0.125, and t = 0.75 gives 1 - 0.125 = 0.875.
float applyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1.0f - 2 * (1 - t) * (1 - t);
  }
  return t;
}

// The builder holds an id, not a pointer, so it survives items_ moving, and does nothing once the
// tween has ended.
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
  // Dropping a handle does not free its coroutine frame, so each frame is destroyed before the
  // records go.
  for (RoutineRec& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  items_.clear();
}

// Flags the live items of one kind that pred accepts. Nothing is erased, so this may be called
// from a callback in the middle of advance.
template <class Kind, class Pred>
void Scheduler::markDead(Pred pred) {
  for (Item& it : items_)
    if (Kind* k = std::get_if<Kind>(&it.what); k && !it.dead && pred(it, *k)) it.dead = true;
}

bool Scheduler::reached(double startedAt, double length) const { return now_ - startedAt + kTimeTolerance >= length; }

// The pointer holds only until routines_ next grows or shrinks; look the id up again after running
// a routine.
Scheduler::RoutineRec* Scheduler::routine(uint64_t id) {
  for (RoutineRec& r : routines_)
    if (r.id == id) return &r;
  return nullptr;
}

// Takes the coroutine over from r and runs it at once, up to its first wait, inside this call. The
// promise and the record must be in place before that, since both resume and the awaiters go by
// the id. Names may repeat within an owner; stopRoutine then stops all that match.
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
  // Copied because r may dangle once the routine has run.
  Routine::Handle h = r->handle;
  const Component* owner = r->owner;
  std::string name = r->name;
  r->running = true;
  h.resume();
  // The record may have moved while the routine ran (other routines started).
  auto it = std::find_if(routines_.begin(), routines_.end(), [id](const RoutineRec& x) { return x.id == id; });
  if (it == routines_.end()) return;
  it->running = false;
  // Rethrown inside guard so that the engine handles it under the owner and routine name. The
  // frame, which holds the promise, must still exist here.
  if (std::exception_ptr error = h.promise().error)
    engine_.guard(owner, "routine " + name, [&] { std::rethrow_exception(error); });
  // A stop requested while the routine ran takes effect here. Its latest wait was queued on
  // suspending, after killRoutinesWhere had marked the earlier ones, so waits are marked again.
  if (h.done() || h.promise().error || it->stopRequested) {
    // Drop the routine's pending waits too.
    markDead<RoutineWait>([id](const Item&, const RoutineWait& w) { return w.routine == id; });
    destroyRoutine(static_cast<size_t>(it - routines_.begin()));
  }
}

// The record goes first, so destructors of the routine's locals, run by destroy, no longer find it
// in routines_.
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
    markDead<RoutineWait>([id](const Item&, const RoutineWait& w) { return w.routine == id; });
    // A coroutine may be destroyed only while suspended, so a running one is just flagged and
    // resume finishes the job.
    if (r.running) {
      // Stopped from inside itself: it goes when it next suspends.
      r.stopRequested = true;
      ++i;
      continue;
    }
    // The erase moves the next record into slot i, so i stays as it is.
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

// A wait of 2 s begun at time 5 gets wakeAt 7. With zero or negative seconds the routine still
// suspends, and goes on when the wait is first stepped.
void Scheduler::suspendFor(uint64_t routineId, double seconds) {
  RoutineRec* r = routine(routineId);
  if (!r) return;
  items_.push_back({RoutineWait{routineId, engine_.time().time + seconds, {}}, {}, r->owner});
}

void Scheduler::suspendUntil(uint64_t routineId, std::function<bool()> condition) {
  RoutineRec* r = routine(routineId);
  if (!r) return;
  // The 0 is not read while there is a condition. An empty condition makes this a timed wait that
  // is already due.
  items_.push_back({RoutineWait{routineId, 0, std::move(condition)}, {}, r->owner});
}

// Any interval of 0 or less means a single call.
void Scheduler::invoke(Component& owner, std::string op, double delay) { invokeRepeating(owner, std::move(op), delay, -1); }

void Scheduler::invokeRepeating(Component& owner, std::string op, double delay, double interval) {
  // An unknown name is reported now, at the request, and nothing is queued.
  if (!owner.classInfo().findOp(op)) {
    engine_.reportError(&owner, "invoke", "the class has no operation named " + op);
    return;
  }
  items_.push_back({DelayedCall{std::move(op), engine_.time().time + std::max(0.0, delay), interval}, &owner, &owner});
}

void Scheduler::cancelInvoke(Component& owner, std::string_view op) {
  markDead<DelayedCall>(
      [&](const Item& it, const DelayedCall& d) { return it.ownerKey == &owner && (op.empty() || d.op == op); });
}

// A one-shot call is marked dead before its operation runs, so from inside that operation it no
// longer counts.
bool Scheduler::isInvoking(const Component& owner, std::string_view op) const {
  return std::any_of(items_.begin(), items_.end(), [&](const Item& it) {
    const DelayedCall* d = std::get_if<DelayedCall>(&it.what);
    return d && !it.dead && it.ownerKey == &owner && (op.empty() || d->op == op);
  });
}

void Scheduler::after(Component& owner, double delay, std::function<void()> fn) {
  items_.push_back({Timer{engine_.time().time, std::max(0.0, delay), std::move(fn)}, &owner, &owner});
}

// owner may be null; the tween then lasts until it completes, fails or is killed through its
// target. A duration of 0 or less finishes on the first step, with progress 1.
TweenBuilder Scheduler::addTween(Component* owner, Handle target, double duration, std::function<void(float)> apply) {
  uint64_t id = nextTweenId_++;
  TweenRun tween{id, target, engine_.time().time, std::max(0.0, duration), std::move(apply), {}, kDefaultEase};
  items_.push_back({std::move(tween), owner, owner});
  return TweenBuilder(*this, id);
}

Scheduler::TweenRun* Scheduler::findTween(uint64_t id) {
  for (Item& it : items_)
    if (TweenRun* t = std::get_if<TweenRun>(&it.what); t && t->id == id && !it.dead) return t;
  return nullptr;
}

void Scheduler::setTweenEase(uint64_t id, Ease ease) {
  if (TweenRun* t = findTween(id)) t->ease = ease;
}

void Scheduler::setTweenComplete(uint64_t id, std::function<void()> f) {
  if (TweenRun* t = findTween(id)) t->complete = std::move(f);
}

int Scheduler::killTweens(Handle target) {
  // Counted before marking, as tweenCount skips dead items.
  int n = static_cast<int>(tweenCount(target));
  markDead<TweenRun>([&](const Item&, const TweenRun& t) { return t.target == target; });
  return n;
}

size_t Scheduler::tweenCount(Handle target) const {
  return static_cast<size_t>(std::count_if(items_.begin(), items_.end(), [&](const Item& it) {
    const TweenRun* t = std::get_if<TweenRun>(&it.what);
    return t && !it.dead && t->target == target;
  }));
}

// Unlike ownerDeactivated, this also ends the owner's timers and tweens.
void Scheduler::ownerGone(const Component& owner) {
  killRoutinesWhere([&](const RoutineRec& r) { return r.owner == &owner; });
  for (Item& it : items_)
    if (it.ownerKey == &owner) it.dead = true;
}

void Scheduler::ownerDeactivated(const Component& owner) {
  killRoutinesWhere([&](const RoutineRec& r) { return r.owner == &owner; });
  markDead<DelayedCall>([&](const Item& it, const DelayedCall&) { return it.ownerKey == &owner; });
}

void Scheduler::targetGone(Handle target) { killTweens(target); }

void Scheduler::advance(double now) {
  now_ = now;
  // The count is fixed up front, so items added by callbacks wait for the next advance. The dead
  // test is made at each turn because an earlier item may have cancelled a later one.
  size_t n = items_.size();
  for (size_t i = 0; i < n; ++i) {
    if (items_[i].dead) continue;
    std::visit([this, i](auto& kind) { step(i, kind); }, items_[i].what);
  }
  compact();
}

void Scheduler::step(size_t i, RoutineWait& wait) {
  uint64_t routineId = wait.routine;
  bool ready = false;
  if (wait.condition) {
    // Copied because the condition may add items, which can move the one that wait refers to.
    auto condition = wait.condition;  // may throw; the routine then ends with an error line
    if (!engine_.guard(items_[i].ownerKey, "routine wait", [&] { ready = condition(); })) {
      // The routine is suspended at this point, so it is destroyed at once and its wait marked
      // dead.
      killRoutinesWhere([routineId](const RoutineRec& r) { return r.id == routineId; });
      return;
    }
  } else {
    ready = now_ + kTimeTolerance >= wait.wakeAt;
  }
  if (!ready) return;
  // Marked before resuming: the routine's next wait is a new item, and this one must not fire
  // again.
  items_[i].dead = true;
  resume(routineId);
}

void Scheduler::step(size_t i, DelayedCall& call) {
  if (now_ + kTimeTolerance < call.dueAt) return;
  Component* owner = items_[i].owner.get();
  if (!owner) {
    items_[i].dead = true;
    return;
  }
  std::string op = call.op;
  if (call.repeatEvery > 0) {
    // Counted from the due time, not from now_, so lateness does not add up: due at 1.0 every 0.5
    // and run at 1.1, the next is due at 1.5. After a long frame, missed calls are made up one per
    // advance.
    call.dueAt += call.repeatEvery;
  } else {
    items_[i].dead = true;
  }
  engine_.runOperation(*owner, op);
}

void Scheduler::step(size_t i, Timer& timer) {
  if (!items_[i].owner.valid()) {
    items_[i].dead = true;
    return;
  }
  if (!reached(timer.startedAt, timer.delay)) return;
  items_[i].dead = true;
  // Moved out so that the function stays alive if it adds items and items_ reallocates.
  auto fn = std::move(timer.fn);
  engine_.guard(items_[i].ownerKey, "after", fn);
}

void Scheduler::step(size_t i, TweenRun& tween) {
  Item& it = items_[i];
  // A null ownerKey means the tween never had an owner, which is different from having lost one.
  if (it.ownerKey && !it.owner.valid()) {
    it.dead = true;
    return;
  }
  double elapsed = now_ - tween.startedAt;
  // Started at 1 with duration 2, a tween at time 1.5 has progress 0.25. The first branch avoids
  // dividing by zero.
  float t = tween.duration <= 0 ? 1.0f
                                : static_cast<float>(std::min(1.0, (elapsed + kTimeTolerance) / tween.duration));
  // Forces an exact 1 at the end, since done below depends on it and rounding to float could fall
  // short.
  if (reached(tween.startedAt, tween.duration)) t = 1.0f;
  auto apply = tween.apply;
  Ease ease = tween.ease;
  const Component* owner = it.ownerKey;
  bool done = t >= 1.0f;
  std::function<void()> complete;
  // Settled before apply runs, so killing the tween from its last apply does not stop the
  // completion. If apply fails, the tween ends without it.
  if (done) {
    it.dead = true;
    complete = std::move(tween.complete);
  }
  if (!engine_.guard(owner, "tween", [&] { apply(applyEase(ease, t)); })) {
    items_[i].dead = true;
    return;
  }
  if (done && complete) engine_.guard(owner, "tween completion", complete);
}

// Keeps the remaining items in their order, which is the order they were started in. It shifts
// indexes, so it must not run during the walk in advance.
void Scheduler::compact() {
  items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Item& it) { return it.dead; }), items_.end());
}

}  // namespace fl
