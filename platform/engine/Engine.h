// The engine runtime: owns the objects of the loaded scenes, the clocks, the
// services and the frame loop. One Engine is one run of the game; tests make
// a fresh one each, with a manual clock.
//
// Frame order (runFrame):
//   1. input of the frame is taken; pointer drags are delivered
//   2. fixed physics steps for the scaled time that has passed: each runs the
//      physics-step callbacks, then trigger enter/exit detection
//   3. scene-start callbacks of components not started yet whose object is active
//   4. per-frame callbacks, in scene order
//   5. routine waits, delayed calls and tweens (Scheduler), in start order
//   6. end of frame: destruction, dirty store keys written, scene switch
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/ClassInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Services.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/engine/Value.h"
#include "platform/store/Store.h"

namespace fl {

namespace net {
class WebClient;
}
namespace adsdk {
class AdHub;
}
class SceneManager;
class PhysicsSystem;
class PointerRouter;
class TemplateRef;

struct EngineConfig {
  std::unique_ptr<store::Store> store;  // null: a fresh in-memory store
  uint64_t seed = 0x5EEDF1AEull;
  double fixedStep = 0.02;
  std::filesystem::path sceneDir;  // holds build.json and the scene files
  Settings settings;
  // Asynchronous scene loads finish at the next frame boundary, so a manual
  // clock sees the same frames on every run.
  bool deterministicLoads = true;
  size_t logCapacity = 8192;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Services.
  DebugLog& log() { return log_; }
  Random& random() { return random_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Services& services() { return services_; }
  Settings& settings() { return settings_; }
  Scheduler& scheduler() { return scheduler_; }
  store::Store& store() { return *store_; }
  SceneManager& scenes() { return *scenes_; }
  PhysicsSystem& physics() { return *physics_; }
  PointerRouter& pointers() { return *pointers_; }
  // One object of type T per engine, made on first use: a place for a kit's
  // or a front end's own per-run state (shot effects, decoded pictures).
  template <class T>
  T& service() {
    auto& slot = perEngine_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }

  net::WebClient& web();  // made on first use
  bool hasWeb() const { return web_ != nullptr; }
  adsdk::AdHub& ads();  // made on first use; ticked at the start of every frame
  bool hasAds() const { return ads_ != nullptr; }

  // Objects. New objects belong to the current scene; when active, their
  // creation callbacks run at once (an inactive one waits for activation,
  // so its fields can be set first).
  GameObject& createObject(std::string name, GameObject* parent = nullptr, bool active = true);
  GameObject& instantiate(const TemplateRef& templ);
  GameObject& instantiate(const TemplateRef& templ, Vec3 position, Quat rotation);
  GameObject& instantiate(const TemplateRef& templ, Vec3 position);  // keeps the template's rotation
  void destroy(GameObject& object);  // at the end of the frame
  void dontDestroyOnLoad(GameObject& object);

  // Queries, in scene order (surviving objects first).
  GameObject* findWithTag(std::string_view tag);  // first active object with the tag
  std::vector<GameObject*> findAllWithTag(std::string_view tag);
  GameObject* findByPath(std::string_view path);
  std::vector<Component*> instancesOf(const ClassInfo& cls);  // live, active or not
  template <class T>
  std::vector<T*> findObjectsOfType() {
    std::vector<T*> out;
    for (Component* c : instancesOf(classInfoOf<T>())) out.push_back(static_cast<T*>(c));
    return out;
  }
  // First instance whose object is active in the hierarchy and which is enabled.
  template <class T>
  T* findObjectOfType() {
    for (T* c : findObjectsOfType<T>())
      if (c->isActiveAndEnabled()) return c;
    return nullptr;
  }
  void forEachObject(const std::function<void(GameObject&)>& f);
  const std::vector<std::unique_ptr<GameObject>>& sceneRoots() const { return sceneRoots_; }
  const std::vector<std::unique_ptr<GameObject>>& survivorRoots() const { return survivorRoots_; }

  // The frame loop.
  void runFrame(double unscaledDt);
  bool inFrame() const { return inFrame_; }
  // Watches every frame from outside the game (a recording, a replay):
  // `before` runs ahead of the frame, before its input is taken, and may
  // still feed it; `after` runs once the frame has ended.
  struct FrameWatch {
    std::function<void(double unscaledDt)> before;
    std::function<void()> after;
  };
  void watchFrames(FrameWatch watch) { watch_ = std::move(watch); }

  // Failure model: one error line naming the class, the object, the callback
  // and what was missing; the frame goes on.
  void reportError(const Component* c, std::string_view where, std::string_view what);
  template <class F>
  bool guard(const Component* c, std::string_view where, F&& f) {
    try {
      f();
      return true;
    } catch (const MissingReference& e) {
      reportError(c, where, std::string(e.what()) + fieldOf(c, e.source));
    } catch (const std::exception& e) {
      reportError(c, where, e.what());
    } catch (...) {
      reportError(c, where, "unknown error");
    }
    return false;
  }

  // Input that reaches a scene whose behaviours have not started yet (the
  // frame after a switch) waits for their start-up: pointer events of that
  // frame are routed after the scene-start callbacks, and presses or
  // operation calls made between frames run right after them, in order.
  // A scene loaded outside the frame loop (at boot) starts in the first
  // frame; calls before it are not held.
  bool startsOwed() const { return startsOwed_; }
  // Runs `action` now, or holds it while startsOwed(); true when held.
  bool runOrHold(std::function<void()> action);

  // Runs an operation of the component's class by name, as a widget,
  // delayed call or the driver does. Throws BadValue for an unknown
  // operation or wrong arguments; failures inside it are the caller's to
  // guard.
  Value callOperation(Component& c, std::string_view op, std::span<const Value> args = {});
  // The same, guarded: for widgets and delayed calls.
  void runOperation(Component& c, std::string_view op, std::span<const Value> args = {});

 private:
  // Internal: the engine's own parts keep the object lists and scenes in step.
  friend class Component;
  friend class GameObject;
  friend class PointerRouter;
  friend class SceneManager;
  void objectActivated(GameObject& o);
  void objectDeactivated(GameObject& o);
  void structureChanged() { ++structureVersion_; }
  // Whether a component's update runs is kept beside the update list, so
  // the frame reads one byte per behaviour instead of the component and its
  // object; every change of what decides it calls one of these.
  static bool updatable(const Component& c);
  void runStateChanged(const Component& c);
  void runStateChanged(const GameObject& o);
  void adoptRoot(std::unique_ptr<GameObject> root, bool survivor);
  std::unique_ptr<GameObject> detachRoot(GameObject& root);
  void replaceScene(std::vector<std::unique_ptr<GameObject>> roots);
  void activateNew(GameObject& root);
  void awakeComponent(Component& c);
  void noteDragStart(int pointerId, Vec2 at) { lastDrag_[pointerId] = at; }

  void rebuildLists();
  void adsTick();
  void deliverDrags();
  void runPhysicsSteps();
  void runStarts();
  void runUpdates();
  void endOfFrame();
  void destroyMarked();
  void destroyNow(GameObject& o);
  void collectOrder(GameObject& o, std::vector<Component*>& out);
  // " (field 'name')" when `source` is a reference field of c; else empty.
  static std::string fieldOf(const Component* c, const void* source);

  Settings settings_;
  DebugLog log_;
  Random random_;
  Time time_;
  Input input_;
  Services services_;
  Scheduler scheduler_;
  std::unique_ptr<store::Store> store_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<PhysicsSystem> physics_;
  std::unique_ptr<PointerRouter> pointers_;
  std::unique_ptr<net::WebClient> web_;
  std::unique_ptr<adsdk::AdHub> ads_;

  std::vector<std::unique_ptr<GameObject>> survivorRoots_;
  std::vector<std::unique_ptr<GameObject>> sceneRoots_;
  std::vector<GameObject*> markedForDestroy_;

  FrameWatch watch_;
  uint64_t structureVersion_ = 1, listsVersion_ = 0;
  std::vector<Component*> order_, updates_, fixedUpdates_;
  std::vector<uint8_t> updatable_;  // updatable(*updates_[i]), kept current
  std::vector<GameObject*> objects_;  // every live object, scene order
  bool pendingStarts_ = false;
  std::unordered_map<std::type_index, std::shared_ptr<void>> perEngine_;
  std::unordered_map<int, Vec2> lastDrag_;  // per pointer, for drag deltas
  bool inFrame_ = false;
  bool startsOwed_ = false;  // a switch in the frame loop; its scene has not started
  std::vector<std::function<void()>> held_;  // input waiting for startsOwed_ to clear
  double physicsDebt_ = 0;
};

// The engine of an object, for free functions.
GameObject* findObjectByPath(Engine& engine, std::string_view path);

}  // namespace fl
