/*
 * Runs the game frame by frame and owns the object trees it works on, as scene roots and survivor
 * roots. Creation and activation lead to awake and onEnable at once, while start waits for
 * runStarts and destruction for destroyMarked near the frame's end. Changes to the trees raise
 * structureVersion_, and rebuildLists then refills the flat lists that queries and callback loops
 * read. Those lists hold plain pointers, so code that frees objects must call structureChanged
 * before the lists are next used. Component callbacks go through guard, which logs an exception
 * and lets the frame continue.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <utility>

#include "platform/engine/PhysicsSystem.h"
#include "platform/engine/PointerRouter.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Template.h"
#include "platform/adsdk/AdHub.h"
#include "platform/net/WebClient.h"
#include "platform/store/Store.h"

namespace fl {

Engine::Engine(EngineConfig config)
    : settings_(std::move(config.settings)),
      log_(config.logCapacity),
      random_(config.seed),
      scheduler_(*this),
      store_(std::move(config.store)) {
  // A new engine is a new run: class-level state starts over.
  ClassRegistry::instance().resetAllStatics();
  time_.fixedDeltaTime = config.fixedStep;
  if (!store_) store_ = std::make_unique<store::Store>(nullptr);
  scenes_ = std::make_unique<SceneManager>(*this, config.sceneDir, config.deterministicLoads);
  physics_ = std::make_unique<PhysicsSystem>(*this);
  pointers_ = std::make_unique<PointerRouter>(*this);
}

Engine::~Engine() {
  // Objects go before the services they may still use in onDestroy.
  for (auto* roots : {&sceneRoots_, &survivorRoots_})
    for (auto& r : *roots) r->destroyed_ = true;
  scheduler_.clear();
  sceneRoots_.clear();
  survivorRoots_.clear();
  physics_.reset();
  pointers_.reset();
  scenes_.reset();
  if (store_) store_->endFrame();
}

// ---- objects -------------------------------------------------------------

GameObject& Engine::createObject(std::string name, GameObject* parent, bool active) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *obj;
  ref.activeSelf_ = active;
  if (parent) {
    obj->parent_ = parent;
    parent->children_.push_back(std::move(obj));
    structureChanged();
    ref.propagateActive(parent->activeInHierarchy_);
  } else {
    adoptRoot(std::move(obj), false);
    activateNew(ref);
  }
  return ref;
}

GameObject& Engine::instantiate(const TemplateRef& templ) { return scenes_->instantiate(templ); }

GameObject& Engine::instantiate(const TemplateRef& templ, Vec3 position, Quat rotation) {
  return scenes_->instantiate(templ, &position, &rotation);
}

GameObject& Engine::instantiate(const TemplateRef& templ, Vec3 position) {
  return scenes_->instantiate(templ, &position, nullptr);
}

void Engine::adoptRoot(std::unique_ptr<GameObject> root, bool survivor) {
  root->parent_ = nullptr;
  root->attachedToScene_ = true;
  root->survivor_ = survivor;
  (survivor ? survivorRoots_ : sceneRoots_).push_back(std::move(root));
  structureChanged();
}

std::unique_ptr<GameObject> Engine::detachRoot(GameObject& root) {
  for (auto* roots : {&sceneRoots_, &survivorRoots_}) {
    auto it = std::find_if(roots->begin(), roots->end(), [&](auto& r) { return r.get() == &root; });
    if (it != roots->end()) {
      auto p = std::move(*it);
      roots->erase(it);
      p->attachedToScene_ = false;
      structureChanged();
      return p;
    }
  }
  throw std::logic_error("detachRoot: not a root");
}

void Engine::activateNew(GameObject& root) { root.propagateActive(root.attachedToScene_ || root.parent_); }

// Only marks the subtree and queues its top object; memory stays valid until destroyMarked, so
// loops holding pointers can still read destroyed_. Repeated calls return early.
void Engine::destroy(GameObject& object) {
  if (object.destroyed_) return;
  std::function<void(GameObject&)> mark = [&](GameObject& o) {
    o.destroyed_ = true;
    runStateChanged(o);
    for (auto& c : o.children_) mark(*c);
  };
  mark(object);
  markedForDestroy_.push_back(&object);
  structureChanged();
}

// Works on the whole tree: passing a child moves its root, and everything under it, to the
// survivors. Moving the unique_ptr keeps addresses the same, so references stay good, and no
// callback runs.
void Engine::dontDestroyOnLoad(GameObject& object) {
  GameObject& r = object.root();
  if (r.survivor_) return;
  auto owned = detachRoot(r);
  adoptRoot(std::move(owned), true);
}

void Engine::awakeComponent(Component& c) {
  if (c.awoken_) return;
  c.awoken_ = true;
  guard(&c, "awake", [&] { c.awake(); });
  // Checked again because awake may have changed things: if it calls setEnabled(false) and then
  // setEnabled(true) on an active object, the second call already runs onEnable and sets
  // enableNotified_, so it must not run twice.
  if (c.enabled_ && c.owner_->activeInHierarchy_ && !c.enableNotified_ && !c.owner_->destroyed_) {
    c.enableNotified_ = true;
    guard(&c, "onEnable", [&] { c.onEnable(); });
  }
  pendingStarts_ = true;
}

void Engine::objectActivated(GameObject& o) {
  // Index loop: a creation callback may add components to its own object.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    // A callback in this loop may have switched the object off; the remaining components then wait
    // for the next activation.
    if (!o.activeInHierarchy_) break;
    if (!c.awoken_) {
      awakeComponent(c);
    } else if (c.enabled_ && !c.enableNotified_) {
      c.enableNotified_ = true;
      guard(&c, "onEnable", [&] { c.onEnable(); });
    }
  }
  pendingStarts_ = true;
}

void Engine::objectDeactivated(GameObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.enableNotified_) {
      c.enableNotified_ = false;
      guard(&c, "onDisable", [&] { c.onDisable(); });
    }
    scheduler_.ownerDeactivated(c);
  }
}

// Runs the farewell callbacks, children before parents and onDisable before onDestroy, but frees
// nothing: the caller erases the owning pointer afterwards. A component that never awoke gets no
// onDestroy.
void Engine::destroyNow(GameObject& o) {
  for (auto& child : o.children_) destroyNow(*child);
  for (auto& c : o.components_) {
    if (c->enableNotified_) {
      c->enableNotified_ = false;
      guard(c.get(), "onDisable", [&] { c->onDisable(); });
    }
    if (c->awoken_) guard(c.get(), "onDestroy", [&] { c->onDestroy(); });
    scheduler_.ownerGone(*c);
    scheduler_.targetGone(c->handle());
  }
  scheduler_.targetGone(o.handle());
  o.activeInHierarchy_ = false;
  runStateChanged(o);
}

void Engine::destroyMarked() {
  // onDestroy may destroy further objects; they land in the emptied member list and are handled by
  // another pass, within the same call.
  while (!markedForDestroy_.empty()) {
    std::vector<GameObject*> marked = std::move(markedForDestroy_);
    markedForDestroy_.clear();
    for (GameObject* o : marked) {
      // Skip objects already gone with a marked ancestor.
      bool ancestorMarked = false;
      // Destroying a child and then its parent queues both. The child is skipped here, as the
      // parent's destroyNow covers it and erasing the parent frees it.
      for (GameObject* p = o->parent_; p; p = p->parent_)
        if (std::find(marked.begin(), marked.end(), p) != marked.end()) ancestorMarked = true;
      if (ancestorMarked) continue;
      destroyNow(*o);
      if (o->parent_) {
        auto& siblings = o->parent_->children_;
        siblings.erase(std::find_if(siblings.begin(), siblings.end(), [o](auto& c) { return c.get() == o; }));
      } else {
        for (auto* roots : {&sceneRoots_, &survivorRoots_})
          roots->erase(std::remove_if(roots->begin(), roots->end(), [o](auto& r) { return r.get() == o; }),
                       roots->end());
      }
    }
    structureChanged();
  }
}

// Swaps the scene's trees and leaves survivors in place. The old objects are marked before the
// first farewell callback, so a destroy() on one of them returns early instead of queuing a
// pointer that sceneRoots_.clear() would leave dangling.
void Engine::replaceScene(std::vector<std::unique_ptr<GameObject>> roots) {
  for (auto& r : sceneRoots_) {
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
      o.destroyed_ = true;
      runStateChanged(o);
      for (auto& c : o.children_) mark(*c);
    };
    mark(*r);
  }
  for (auto& r : sceneRoots_) destroyNow(*r);
  sceneRoots_.clear();
  structureChanged();
  if (inFrame_) startsOwed_ = true;
  services_.stopIndicator();  // the indicator goes when the next scene is shown
  std::vector<GameObject*> added;
  for (auto& r : roots) {
    added.push_back(r.get());
    adoptRoot(std::move(r), false);
  }
  // The new roots are all attached before the first awake, so startup code can find its sibling
  // trees by path.
  for (GameObject* r : added) activateNew(*r);
  destroyMarked();
}

// ---- queries -------------------------------------------------------------

void Engine::collectOrder(GameObject& o, std::vector<Component*>& out) {
  objects_.push_back(&o);
  for (auto& c : o.components_) out.push_back(c.get());
  for (auto& ch : o.children_) collectOrder(*ch, out);
}

void Engine::rebuildLists() {
  if (listsVersion_ == structureVersion_) return;
  order_.clear();
  objects_.clear();
  for (auto* roots : {&survivorRoots_, &sceneRoots_})
    for (auto& r : *roots) collectOrder(*r, order_);
  updates_.clear();
  updatable_.clear();
  fixedUpdates_.clear();
  for (Component* c : order_) {
    // Wipes the slot of the former list; a component without an update callback keeps kNoSlot,
    // which runStateChanged rejects because no list is that long.
    c->updateSlot_ = Component::kNoSlot;
    if (c->info_->callbacks.update) {
      c->updateSlot_ = static_cast<uint32_t>(updates_.size());
      updates_.push_back(c);
      updatable_.push_back(updatable(*c));
    }
    if (c->info_->callbacks.fixedUpdate) fixedUpdates_.push_back(c);
  }
  listsVersion_ = structureVersion_;
}

bool Engine::updatable(const Component& c) {
  return c.started_ && !c.owner_->destroyed_ && c.enabled_ && c.owner_->activeInHierarchy_;
}

void Engine::runStateChanged(const Component& c) {
  // A slot left from an older list may name another component's entry.
  const uint32_t slot = c.updateSlot_;
  if (slot < updates_.size() && updates_[slot] == &c) updatable_[slot] = updatable(c);
}

void Engine::runStateChanged(const GameObject& o) {
  for (const auto& c : o.components_) runStateChanged(*c);
}

// Walks a copy, so f may create or destroy objects: new ones are not visited, and destroyed ones
// are skipped by their flag.
void Engine::forEachObject(const std::function<void(GameObject&)>& f) {
  rebuildLists();
  std::vector<GameObject*> objs = objects_;
  for (GameObject* o : objs)
    if (!o->destroyed_) f(*o);
}

GameObject* Engine::findWithTag(std::string_view tag) {
  rebuildLists();
  for (GameObject* o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o;
  return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) {
  rebuildLists();
  std::vector<GameObject*> out;
  for (GameObject* o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o);
  return out;
}

// Compares ClassInfo addresses, so instances of a derived class with its own ClassInfo are not
// included.
std::vector<Component*> Engine::instancesOf(const ClassInfo& cls) {
  rebuildLists();
  std::vector<Component*> out;
  for (Component* c : order_)
    if (c->info_ == &cls && !c->owner_->destroyed_) out.push_back(c);
  return out;
}

// Follows names downward without going back: for "A/B/C" the first live root named A is taken,
// then B below it, then C. If that A has no B the result is null, even when a later root A has
// one.
GameObject* Engine::findByPath(std::string_view path) {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  GameObject* cur = nullptr;
  for (auto* roots : {&survivorRoots_, &sceneRoots_})
    for (auto& r : *roots)
      if (!cur && !r->destroyed_ && r->name_ == first) cur = r.get();
  while (cur && slash != std::string_view::npos) {
    path = path.substr(slash + 1);
    slash = path.find('/');
    cur = cur->findChild(path.substr(0, slash));
    if (cur && cur->destroyed_) cur = nullptr;
  }
  return cur;
}

GameObject* findObjectByPath(Engine& engine, std::string_view path) { return engine.findByPath(path); }

// ---- operations and errors ----------------------------------------------

Value Engine::callOperation(Component& c, std::string_view op, std::span<const Value> args) {
  const OpInfo* info = c.classInfo().findOp(op);
  if (!info) throw BadValue(c.className() + " has no operation named " + std::string(op));
  return info->invoke(&c, args, *this);
}

void Engine::runOperation(Component& c, std::string_view op, std::span<const Value> args) {
  guard(&c, op, [&] { callOperation(c, op, args); });
}

// Asks the component's fields which one holds the address in MissingReference::source, so the log
// line can name that field.
std::string Engine::fieldOf(const Component* c, const void* source) {
  if (!c || !source) return {};
  for (const FieldInfo& f : c->classInfo().fields)
    if (f.holds && f.holds(c, source)) return " (field '" + f.name + "')";
  return {};
}

bool Engine::runOrHold(std::function<void()> action) {
  if (!startsOwed_) {
    action();
    return false;
  }
  held_.push_back(std::move(action));
  return true;
}

void Engine::reportError(const Component* c, std::string_view where, std::string_view what) {
  std::string line;
  if (c) {
    line = c->className() + " on '" + c->gameObject().path() + "' in " + std::string(where) + ": " + std::string(what);
  } else {
    line = std::string(where) + ": " + std::string(what);
  }
  log_.error(line);
}

// ---- the frame -----------------------------------------------------------

void Engine::deliverDrags() {
  for (const PointerInput& p : input_.takePointers()) pointers_->route(p);
  for (const DragEvent& d : input_.takeDrags()) {
    auto* target = static_cast<GameObject*>(HandleTable::lookup(d.target));
    if (!target || target->destroyed_ || !target->activeInHierarchy_) continue;
    PointerEvent ev{d.position, d.position - lastDrag_[d.pointerId], d.pointerId};
    lastDrag_[d.pointerId] = d.position;
    for (size_t i = 0; i < target->components_.size(); ++i) {
      Component& c = *target->components_[i];
      if (c.info_->callbacks.drag && c.isActiveAndEnabled()) guard(&c, "onDrag", [&] { c.onDrag(ev); });
    }
  }
}

// Time is saved up in physicsDebt_: starting from zero with a 0.02 step, a 0.05 frame runs two
// steps and leaves 0.01 for the next one.
void Engine::runPhysicsSteps() {
  physicsDebt_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  if (step <= 0) return;
  // A long frame runs at most this many steps; the rest is dropped, so a
  // stall never snowballs into ever longer frames.
  int budget = 16;
  while (physicsDebt_ + 1e-9 >= step && budget-- > 0) {
    physicsDebt_ -= step;
    time_.inPhysicsStep = true;
    rebuildLists();
    std::vector<Component*> list = fixedUpdates_;
    for (Component* c : list)
      if (!c->owner_->destroyed_ && c->started_ && c->isActiveAndEnabled())
        guard(c, "fixedUpdate", [&] { c->fixedUpdate(); });
    physics_->step();
    time_.inPhysicsStep = false;
  }
  // budget reaches -1 only if time for another step was left after 16. A 1.0 second frame at 0.02
  // runs 0.32 seconds and discards 0.68; finishing within the budget leaves it at 0 or more and
  // keeps the remainder.
  if (budget < 0) physicsDebt_ = 0;
}

void Engine::runStarts() {
  // A start may create objects with starts of their own, which run in the next pass. If starts
  // form a chain of ten, eight run now; pendingStarts_ stays set and the other two run next frame.
  for (int pass = 0; pendingStarts_ && pass < 8; ++pass) {
    pendingStarts_ = false;
    rebuildLists();
    std::vector<Component*> list = order_;
    for (Component* c : list) {
      if (c->started_ || !c->awoken_ || c->owner_->destroyed_ || !c->isActiveAndEnabled()) continue;
      // Set first, so the component counts as started during its own start and a failing start is
      // not tried again.
      c->started_ = true;
      runStateChanged(*c);
      guard(c, "start", [&] { c->start(); });
    }
  }
}

void Engine::runUpdates() {
  rebuildLists();
  const size_t n = updates_.size();
  // The objects the list names live at least until the end of the frame. A
  // query inside an update may rebuild the list; the flags are rebuilt with
  // it, and the bound keeps to the shorter of the two.
  // Components are spread over the heap; fetching the one a few places
  // ahead while this one runs hides most of the wait for memory. A
  // component's first 64 bytes (its flags, its class's first fields) may
  // straddle two cache lines, so both are fetched.
  constexpr size_t kAhead = 32;
  for (size_t i = 0; i < n && i < updates_.size(); ++i) {
    if (i + kAhead < updates_.size()) {
      const char* ahead = reinterpret_cast<const char*>(updates_[i + kAhead]);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 63);
    }
    // Read at the component's turn, so one disabled or destroyed by an earlier update in this
    // frame is skipped.
    if (!updatable_[i]) continue;
    Component* c = updates_[i];
    guard(c, "update", [&] { c->update(); });
  }
}

void Engine::endOfFrame() {
  // Destruction leads because onDestroy may still write to the store; the scene step comes last,
  // when the destroy queue has been drained.
  destroyMarked();
  store_->endFrame();
  scenes_->endOfFrame();
}

void Engine::runFrame(double unscaledDt) {
  if (watch_.before) watch_.before(unscaledDt);
  inFrame_ = true;
  ++time_.frame;
  time_.unscaledDeltaTime = unscaledDt;
  time_.unscaledTime += unscaledDt;
  // A timeScale of 0.5 turns a 0.016 frame into 0.008 of game time; physics and the scheduler
  // follow this clock, unscaledTime does not.
  time_.deltaTime = unscaledDt * time_.timeScale;
  time_.time += time_.deltaTime;

  input_.beginFrame();
  scenes_->beginFrame();
  if (ads_) adsTick();
  // Remembered here because startsOwed_ is cleared before the held input is delivered further
  // down.
  const bool holdInput = startsOwed_;
  if (!holdInput) deliverDrags();
  runPhysicsSteps();
  runStarts();
  // Cleared before the held actions run, so a runOrHold called from one of them acts at once
  // instead of queuing again.
  startsOwed_ = false;
  if (holdInput) {
    deliverDrags();
    for (auto& action : std::exchange(held_, {})) action();
  }
  runUpdates();
  scheduler_.advance(time_.time);
  endOfFrame();
  // Stays true through endOfFrame, so a scene replaced there sets startsOwed_ and the next frame
  // holds its input.
  inFrame_ = false;
  if (watch_.after) watch_.after();
}

}  // namespace fl
