#include "app/autopilot/TutorialCoach.h"

#include <array>
#include <cmath>
#include <functional>

namespace fl::app::autopilot {

namespace {

constexpr std::array<std::string_view, Tutorial::kSteps> kSteps{
    "CharacterMove", "CharacterRotate", "PickUpCar", "GunAimSet", "ShootFire",
    "PlayerHealth",  "MissionHelp",     "MissionKey", "Radar"};
// A player reads a prompt before acting, and acts again if nothing happened.
constexpr double kRetry = 0.6;

}  // namespace

std::string_view tutorialStep(int index) {
  return index >= 0 && index < Tutorial::kSteps ? kSteps[static_cast<size_t>(index)] : std::string_view{};
}

void TutorialCoach::reset() {
  prompt_ = -1;
  tries_ = 0;
  nextTry_ = 0;
}


bool TutorialCoach::tapInside(const GameObject& panel) {
  bool tapped = false;
  std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
    if (tapped || !o.activeInHierarchy()) return;
    if (auto* b = o.getComponent<Button>()) tapped = fingers_.tap(*b);
    for (const auto& c : o.children()) visit(*c);
  };
  visit(panel);
  return tapped;
}

bool TutorialCoach::answerCues(const LevelScan& scan, const ButtonCall& step, uint64_t frame, TutorialAsk& ask) {
  bool found = false;
  for (const Ref<InputCue>& r : scan.inputCues) {
    const InputCue* cue = r.get();
    if (!cue || !cue->isActiveAndEnabled() || !binds(cue->onCue, step)) continue;
    found = true;
    if (!cue->control.empty()) ask.control = cue->control;
    if (cue->control == "GunPickup") ask.pickUp = true;
    if (cue->button.valid()) fingers_.tap(*cue->button);
    // An axis counts once per push: push it, let it come back, push again.
    const float push = std::max(1.0f, std::fabs(cue->threshold) * 1.5f);
    if (!cue->axes.empty() && frame % 6 < 3) ask.pushes.emplace_back(cue->axes.front(), push);
  }
  for (const CallZone& z : scan.callZones)
    if (z.call.valid() && binds(z.call->onEnter, step)) {
      found = true;
      ask.goTo = z.volume.centre();
    }
  return found;
}

void TutorialCoach::stepAction(std::string_view step, bool tryNow, TutorialAsk& ask) {
  // Walking, turning and fetching go on every frame; taps once a try.
  if (step == "CharacterMove") ask.walk = true;
  else if (step == "CharacterRotate") ask.turn = true;
  else if (step == "PlayerHealth") ask.fetchMedkit = true;
  else if (step == "PickUpCar") ask.pickUp = true;
  if (!tryNow) return;
  if (step == "PickUpCar") ask.control = "GunPickup";
  else if (step == "GunAimSet") ask.control = "Zoom";
  else if (step == "ShootFire") ask.control = "Fire";
  else if (step == "MissionHelp" || step == "MissionKey")
    fingers_.tap({"MissionUI", tries_ % 2 ? "btnOpenBriefing" : "btnCloseBriefing", std::nullopt});
}

TutorialAsk TutorialCoach::frame(const LevelScan& scan, double now, uint64_t frame) {
  TutorialAsk ask;
  Tutorial* t = scan.tutorial.get();
  if (!t || !t->isActiveAndEnabled() || t->count < 0 || t->count >= Tutorial::kSteps) return ask;
  const size_t k = static_cast<size_t>(t->count);
  if (k >= t->tutorials.size()) return ask;
  const GameObject* prompt = t->tutorials[k].get();
  if (!prompt || !prompt->activeInHierarchy()) return ask;  // between two prompts
  ask.open = true;
  if (prompt_ != t->count) {
    prompt_ = t->count;
    tries_ = 0;
    nextTry_ = now + kRetry;  // reading it
  }
  const ButtonCall step{"Tutorial", kSteps[k], std::nullopt};
  const bool tryNow = now >= nextTry_;
  if (tryNow) {
    nextTry_ = now + kRetry;
    ++tries_;
    // A button bound to this very step, then the prompt's own button.
    if (fingers_.tap(step) || tapInside(*prompt)) return ask;
  }
  // Cues are answered every frame (an axis push lasts a few frames), a
  // control tapped once a try; the step's own action is the last resort.
  const bool cued = answerCues(scan, step, frame, ask);
  if (!tryNow) ask.control.clear();
  if (!cued) stepAction(kSteps[k], tryNow, ask);
  return ask;
}

}  // namespace fl::app::autopilot
