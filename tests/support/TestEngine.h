// A fresh engine for one test: in-memory store, manual clock with a fixed
// frame time, fixed random seed, and helpers to build small scenes in code.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"

namespace fl::test {

// A configuration whose scene folder is the game's own scenes/, for tests
// of the real scene files and their parts.
EngineConfig gameScenes();

class TestEngine {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit TestEngine(EngineConfig config = {});
  Engine& operator*() { return *engine_; }
  Engine* operator->() { return engine_.get(); }
  Engine& engine() { return *engine_; }

  void step(int frames = 1);
  // Runs ceil(seconds / frame time) frames, as the driver's advance does.
  void advance(double seconds);

  // An object; inactive ones let a test set fields before creation runs.
  GameObject& object(std::string name, GameObject* parent = nullptr, bool active = true);
  template <class T>
  T& add(GameObject& o) {
    return o.addComponent<T>();
  }
  // An inactive object with one component: set its fields, then activate.
  template <class T>
  T& make(std::string name, GameObject* parent = nullptr) {
    return add<T>(object(std::move(name), parent, false));
  }

  std::vector<std::string> logTexts(uint64_t since = 0) const;
  std::vector<std::string> errors() const;
  bool logged(std::string_view text) const;
  size_t countLogged(std::string_view text) const;
  uint64_t logMark() const { return engine_->log().next(); }

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace fl::test
