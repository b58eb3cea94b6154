// Coin pickups: after each pickup one coin marker, drawn at random, is the
// active one, and 100 to 199 coins are added to the stored balance.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"

class ScoreScript : public fl::Behaviour {
 public:
  static fl::Ref<ScoreScript> instance;  // set at scene start

  std::vector<fl::Ref<fl::GameObject>> scoreobjects;
  int curentindex = 0;
  int score = 0;
  int currentscore = 0;

  void start() override;
  void NewRandomObject();
  void Coinsadd();
};
