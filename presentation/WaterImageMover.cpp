/*
 * Steps one renderer through a list of materials on a repeating timer, using a class-wide index.
 */
#include "presentation/WaterImageMover.h"

#include "platform/engine/ClassBuilder.h"

int WaterImageMover::count = 0;

void WaterImageMover::start() {
  invokeRepeating("WaterMove", kStepSeconds, kStepSeconds);
  temp = self().requireComponent<fl::Renderer>().sharedMaterial;
}

void WaterImageMover::WaterMove() {
  for (size_t i = 0; i < Water.size(); ++i) {
    if (static_cast<long long>(i) != count) continue;
    temp = Water[i];
    self().requireComponent<fl::Renderer>().setMaterial(temp);
  }
  // With two materials the index runs 0, 1, 2, 0; with an empty list it stays 0. Each mover's step
  // advances it.
  count = count >= static_cast<int>(Water.size()) ? 0 : count + 1;
}

FL_CLASS(WaterImageMover, "WaterImageMover") {
  c.field("Water", &WaterImageMover::Water)
      .field("temp", &WaterImageMover::temp)
      .classField("count", &WaterImageMover::count)
      .op("WaterMove", &WaterImageMover::WaterMove)
      .resetStatics([] { WaterImageMover::count = 0; });
}
