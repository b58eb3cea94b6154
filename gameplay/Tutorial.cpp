/*
 * Leads through the prompts in a fixed order, with count as the shared state. Each action method
 * calls step with its own number. An accepted step closes its prompt, raises count and starts a
 * wait; when the wait ends, the next prompt opens or the mission gets its report.
 */
#include "gameplay/Tutorial.h"

#include <string>

#include "core/Preferences.h"
#include "gameplay/MissionAI.h"
#include "platform/engine/ClassBuilder.h"

void Tutorial::start() {
  count = 0;
  fl::at(tutorials, 0, "tutorials")->setActive(true);
}

void Tutorial::step(int k) {
  // Repeated and early actions are dropped: with count at 2, step(1) and step(3) both return here
  // and only step(2) goes on.
  if (Preferences::Instance(store()).Level() != kTutorialLevel || count != k) return;
  fl::at(tutorials, k, "tutorials")->setActive(false);
  // The count must be raised before the wait is over, because the routine uses it to pick the next
  // prompt.
  count = k + 1;
  WaitNextMessage(1);
}

void Tutorial::WaitNextMessage(int t) { startRoutine("WaitNextMessage", waitNextMessage(t)); }

fl::Routine Tutorial::waitNextMessage(int t) {
  co_await fl::wait(t);
  // count is read now, not when the wait began: a step taken in the gap
  // skips the prompt it would have opened.
  if (count == kSteps) {
    // Reached a second after step(8) has raised count to 9, when there is no further prompt to
    // open.
    MissionAI* mission = findObjectOfType<MissionAI>();
    if (!mission) throw fl::MissingReference("no active MissionAI in the scene");
    mission->MissionDone();
  } else {
    fl::at(tutorials, count, "tutorials")->setActive(true);
  }
}

void Tutorial::CharacterMove() {
  log().info("First Click" + std::to_string(Preferences::Instance(store()).Level()));
  step(0);
}
void Tutorial::CharacterRotate() { step(1); }
void Tutorial::PickUpCar() { step(2); }
void Tutorial::GunAimSet() { step(3); }
void Tutorial::ShootFire() { step(4); }
void Tutorial::PlayerHealth() { step(5); }
void Tutorial::MissionHelp() { step(6); }
void Tutorial::MissionKey() { step(7); }
void Tutorial::Radar() { step(8); }

FL_CLASS(Tutorial, "Tutorial") {
  c.field("tutorials", &Tutorial::tutorials).field("count", &Tutorial::count);
  c.op("CharacterMove", &Tutorial::CharacterMove)
      .op("CharacterRotate", &Tutorial::CharacterRotate)
      .op("PickUpCar", &Tutorial::PickUpCar)
      .op("GunAimSet", &Tutorial::GunAimSet)
      .op("ShootFire", &Tutorial::ShootFire)
      .op("PlayerHealth", &Tutorial::PlayerHealth)
      .op("MissionHelp", &Tutorial::MissionHelp)
      .op("MissionKey", &Tutorial::MissionKey)
      .op("Radar", &Tutorial::Radar)
      .op("WaitNextMessage", &Tutorial::WaitNextMessage);
}
