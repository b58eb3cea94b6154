// Small behaviours the driver tests address by name: one of every field
// kind, operations with and without results, one that throws, and the
// callbacks the driver's input and trigger commands reach.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Services.h"
#include "platform/engine/Widgets.h"

namespace fl::test {

enum class DrillMode { Idle, Patrol, Chase };

class DriverTarget : public Behaviour {
 public:
  int count = 0;
  float speed = 1.5f;
  bool alive = true;
  std::string label = "t";
  DrillMode mode = DrillMode::Idle;
  std::vector<int> list;
  std::vector<float> weights;
  std::vector<std::string> names;
  Ref<GameObject> buddy;
  Ref<Text> caption;
  static int total;  // class-wide

  // What reached this behaviour, in order (not a scene field).
  std::vector<std::string> events;

  void bump() { ++count; }
  int add(int n) { return count += n; }
  float half(float f) { return f / 2; }
  std::string greet(std::string who) { return "hi " + who; }
  void record(std::string what) { events.push_back(std::move(what)); }
  void fail() { throw MissingReference("the reference is not set"); }
  void openShop() { services().openUrl("market://details?id=fireline"); }
  void quitGame() { services().quit(); }

  void update() override;
  void onTriggerEnter(GameObject& other) override;
  void onTriggerExit(GameObject& other) override;
  void onDrag(const PointerEvent& e) override;
};

// A class with a class-wide field and no instance in the test scenes.
class DriverCounter : public Behaviour {
 public:
  static int created;
};

}  // namespace fl::test

// Registered under a dotted name, to be addressed by its short name.
namespace DriverNs {
class Spot : public fl::Behaviour {
 public:
  int level = 1;
};
}  // namespace DriverNs
