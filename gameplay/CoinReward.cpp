/*
 * Moves the reward marker by switching one listed object off and another on.
 */
#include "gameplay/CoinReward.h"

#include "platform/engine/Errors.h"

namespace coinReward {

void moveMarker(fl::Random& random, std::vector<fl::Ref<fl::GameObject>>& markers, int& current) {
  if (markers.empty()) return;
  const int next = random.range(0, static_cast<int>(markers.size()));
  // Hide before show: if the draw equals current, the reverse order would leave no marker visible.
  fl::at(markers, current, "scoreobjects")->setActive(false);
  current = next;
  fl::at(markers, current, "scoreobjects")->setActive(true);
}

}  // namespace coinReward
