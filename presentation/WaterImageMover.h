// A water surface that cycles through pictures: every 0.15 s of scaled time
// the step WaterMove shows the material at index `count` and advances the
// counter, which every water mover of the run shares. With N materials a
// cycle takes N + 1 steps: the step where `count` equals N shows nothing
// new, so the last picture stays for two steps.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Media.h"

class WaterImageMover : public fl::Behaviour {
 public:
  static constexpr double kStepSeconds = 0.15;
  static int count;  // index of the material for the next step, class-wide

  std::vector<fl::MaterialRef> Water;  // the pictures, in display order
  fl::MaterialRef temp;                // the material shown last

  void start() override;
  void WaterMove();
};
