/*
 * Records what reaches a test behaviour as short words in one list, and registers the test classes
 * so that driver commands can address them by name. Frame input, triggers, drags and the record
 * operation all append to the same events, so a test can check their order across sources as well
 * as their content. The class-wide counters live outside the instances, and each registration
 * supplies the reset that sets them back to 0.
 */
#include "tests/app/DriverTestBehaviours.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"

// Names are matched to the enumerators by position, so a new mode needs its name at the same
// place.
FL_ENUM_NAMES(fl::test::DrillMode, "Idle", "Patrol", "Chase");

namespace fl::test {

int DriverTarget::total = 0;
int DriverCounter::created = 0;

void DriverTarget::update() {
  if (input().keyDown(key::Space)) events.push_back("space");
  // An axis at rest leaves no entry; otherwise each frame adds one, with the six decimals of
  // to_string, as in "axis 0.500000".
  if (float h = input().axis("Horizontal"); h != 0) events.push_back("axis " + std::to_string(h));
}

void DriverTarget::onTriggerEnter(GameObject& other) { events.push_back("enter " + other.name() + " " + other.tag()); }

void DriverTarget::onTriggerExit(GameObject& other) { events.push_back("exit " + other.name() + " " + other.tag()); }

void DriverTarget::onDrag(const PointerEvent& e) {
  events.push_back("drag " + std::to_string(static_cast<int>(e.position.x)) + " " +
                   std::to_string(static_cast<int>(e.position.y)));
}

}  // namespace fl::test

using fl::test::DriverCounter;
using fl::test::DriverTarget;

// The quoted names are what commands and scene files use, so renaming one breaks them even though
// the code still compiles.
FL_CLASS(DriverTarget, "DriverTarget") {
  c.field("count", &DriverTarget::count)
      .field("speed", &DriverTarget::speed)
      .field("alive", &DriverTarget::alive)
      .field("label", &DriverTarget::label)
      .field("mode", &DriverTarget::mode)
      .field("list", &DriverTarget::list)
      .field("weights", &DriverTarget::weights)
      .field("names", &DriverTarget::names)
      .field("buddy", &DriverTarget::buddy)
      .field("caption", &DriverTarget::caption)
      .classField("total", &DriverTarget::total)
      .op("bump", &DriverTarget::bump)
      .op("add", &DriverTarget::add)
      .op("half", &DriverTarget::half)
      .op("greet", &DriverTarget::greet)
      .op("record", &DriverTarget::record)
      .op("fail", &DriverTarget::fail)
      .op("openShop", &DriverTarget::openShop)
      .op("quitGame", &DriverTarget::quitGame)
      .resetStatics([] { DriverTarget::total = 0; });
}

FL_CLASS(DriverCounter, "DriverCounter") {
  c.classField("created", &DriverCounter::created).resetStatics([] { DriverCounter::created = 0; });
}

FL_CLASS(DriverNs::Spot, "DriverNs.Spot") { c.field("level", &DriverNs::Spot::level); }
