// A behaviour that records every callback it gets, for the engine tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace fl::test {

// A local static of an inline function is one object across all the test sources, so probes and
// tests share this list. It grows until a test clears it.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Probe : public Behaviour {
 public:
  std::string label = "p";
  bool throwInUpdate = false;
  int updates = 0;
  std::function<void()> duringUpdate;  // run inside update, after the note

  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void start() override { note("start"); }
  // The count and the note come before the hook and the throw, so an update that fails is still
  // recorded.
  void update() override {
    ++updates;
    note("update");
    if (duringUpdate) duringUpdate();
    if (throwInUpdate) throw MissingReference("the reference is not set");
  }
  void fixedUpdate() override { note("fixed"); }
  void onTriggerEnter(GameObject& o) override { note("enter " + o.name()); }
  void onTriggerExit(GameObject& o) override { note("exit " + o.name()); }
  void onDestroy() override { note("destroy"); }
  void ping() { note("ping"); }
  void pingWith(int n) { note("ping " + std::to_string(n)); }

  // The text is taken by value because the coroutine outlives the call: a reference could dangle
  // by the time the wait ends.
  Routine waitThen(double seconds, std::string what) {
    co_await wait(seconds);
    note(what);
  }
  using Behaviour::after;
  using Behaviour::invoke;
  using Behaviour::startRoutine;
  using Behaviour::stopRoutine;
  using Behaviour::tweenFill;
  using Behaviour::tweenScale;

  // Entries read "label:what", for example "p:ping" with the default label.
  void note(const std::string& what) { journal().push_back(label + ":" + what); }
};

}  // namespace fl::test
