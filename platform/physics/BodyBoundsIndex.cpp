/*
 * Keeps six coordinate arrays in step, so that slot i in each describes the same body.
 */
#include "platform/physics/BodyBoundsIndex.h"

#include <limits>

namespace fl::physics {

void BodyBoundsIndex::push(const Aabb& box) {
  minX_.push_back(box.min.x);
  minY_.push_back(box.min.y);
  minZ_.push_back(box.min.z);
  maxX_.push_back(box.max.x);
  maxY_.push_back(box.max.y);
  maxZ_.push_back(box.max.z);
}

void BodyBoundsIndex::set(uint32_t i, const Aabb& box) {
  minX_[i] = box.min.x;
  minY_[i] = box.min.y;
  minZ_[i] = box.min.z;
  maxX_[i] = box.max.x;
  maxY_[i] = box.max.y;
  maxZ_[i] = box.max.z;
}

void BodyBoundsIndex::setEmpty(uint32_t i) {
  // An inverted box fails every comparison with a finite one, while the slot stays and later
  // indices do not shift.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  set(i, Aabb{{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}});
}

void BodyBoundsIndex::removeSwap(uint32_t i) {
  for (std::vector<float>* v : {&minX_, &minY_, &minZ_, &maxX_, &maxY_, &maxZ_}) {
    (*v)[i] = v->back();
    // Removing slot 1 of 4 moves entry 3 there; removing the last just drops it.
    v->pop_back();
  }
}

}  // namespace fl::physics
