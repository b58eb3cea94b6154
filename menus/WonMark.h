// The mark on a level button of a level the player has won: `mark` is
// shown when the scene starts if level `level` is stored as won.
#pragma once

#include "platform/engine/Behaviour.h"

class WonMark : public fl::Behaviour {
 public:
  int level = 0;
  fl::Ref<fl::GameObject> mark;

  void start() override;
};
