// The engine's one random generator. Seedable so that runs and tests repeat.
#pragma once

#include <cstdint>

namespace fl {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5EEDF1AEull) { setSeed(seed); }
  void setSeed(uint64_t seed);

  // Uniform integer in [lo, hi): the upper bound is excluded. hi <= lo gives lo.
  int range(int lo, int hi);
  // Uniform float in [lo, hi]: both bounds included.
  float range(float lo, float hi);
  uint64_t next();

 private:
  uint64_t s_[4];
};

}  // namespace fl
