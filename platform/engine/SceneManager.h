// Scenes by name. A switch happens at the end of the frame in which it was
// asked for (the last request of a frame wins). An asynchronous load reads
// and checks the scene file on a worker thread (in a build without threads,
// on the main thread one slice per frame: read, then parse, so frames go on
// meanwhile); its progress rises to 0.9
// and holds there until activation is allowed, then the switch happens at
// the end of a frame. A scene file that cannot be used is refused with one
// error line and the current scene stays.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/SceneAsset.h"
#include "platform/engine/SceneBuilder.h"
#include "platform/engine/Template.h"

namespace fl {

class Engine;

class AsyncOperation {
 public:
  ~AsyncOperation();
  const std::string& sceneName() const { return name_; }
  // 0 .. 0.9 while loading and waiting for activation; 1 once switched.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return !error_.empty(); }
  bool allowSceneActivation = false;

 private:
  friend class SceneManager;
  std::string name_;
  std::thread worker_;
  std::function<void()> nextSlice_;  // without threads: the next step of the load
  std::atomic<float> workerProgress_{0};
  std::atomic<bool> workerDone_{false};
  std::shared_ptr<const SceneAsset> asset_;  // written by the worker before workerDone_
  std::string error_;
  float progress_ = 0;
  bool done_ = false;
  bool ready_ = false;      // asset taken over on the main thread
  bool abandoned_ = false;  // its scene was left before it was activated
};

class SceneManager {
 public:
  SceneManager(Engine& engine, std::filesystem::path sceneDir, bool deterministicLoads);
  ~SceneManager();

  // Where scenes come from. build.json in the scene folder lists the scene
  // files in build order; the first is the first scene.
  bool loadBuildList();
  void addSceneFile(std::string name, std::filesystem::path file);
  void addSceneText(std::string name, std::string json);         // tests
  void addSceneBuilder(std::string name, std::function<void(Engine&)> build);  // tests: builds in code
  bool exists(std::string_view name) const;
  std::vector<std::string> sceneNames() const { return order_; }
  const std::string& firstScene() const;

  // Loads at once, between frames (start-up, tests). False, with an error
  // line, when the scene cannot be used.
  bool loadNow(const std::string& name);
  // Switch at the end of the current (or next) frame.
  bool load(const std::string& name);
  std::shared_ptr<AsyncOperation> loadAsync(const std::string& name);

  const std::string& activeScene() const { return active_; }
  uint64_t switchCount() const { return switches_; }
  // Asynchronous loads still held (loading, waiting for activation, or left
  // and finishing their read). A load whose scene is left before it is
  // activated is dropped with its parsed scene as soon as its read is over.
  std::size_t liveLoads() const { return async_.size(); }

  // The loaded scene's ids, templates and materials (driver, code).
  Ref<GameObject> objectById(std::string_view id) const;
  TemplateRef findTemplate(std::string_view name) const;
  std::shared_ptr<Material> findMaterial(std::string_view name) const;
  GameObject& instantiate(const TemplateRef& t, const Vec3* position = nullptr, const Quat* rotation = nullptr);

  // Called by the engine.
  void beginFrame();
  void endOfFrame();

 private:
  struct Source {
    std::filesystem::path file;
    std::string text;
    std::function<void(Engine&)> build;
  };
  std::shared_ptr<const SceneAsset> readAndParse(const Source& src, const std::string& name) const;
  std::shared_ptr<const SceneAsset> parseText(const std::string& text, const std::filesystem::path& file,
                                              const std::string& name) const;
  bool install(const std::string& name, std::shared_ptr<const SceneAsset> asset);
  bool installBuilt(const std::string& name);
  // Every load but `kept` is abandoned: the scene that wanted it is gone.
  void abandonLoadsExcept(const AsyncOperation* kept);
  static void release(AsyncOperation& op);
  const Source* source(std::string_view name) const;

  Engine& engine_;
  std::filesystem::path dir_;
  bool deterministic_;
  std::map<std::string, Source, std::less<>> sources_;
  std::vector<std::string> order_;
  std::string active_;
  std::shared_ptr<const SceneAsset> activeAsset_;
  IdMap ids_;
  MaterialMap materials_;
  std::string pending_;  // switch requested this frame
  std::vector<std::shared_ptr<AsyncOperation>> async_;
  uint64_t switches_ = 0;
};

}  // namespace fl
