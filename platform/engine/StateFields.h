// The fingerprint of a class's instance fields (ClassInfo::stateWord), as
// its ClassBuilder collects them. Plain members are read through lists of
// member pointers by type, with no call per field: across a scene a call
// through a pointer per field, with hundreds of different targets, costs
// more in mispredicted jumps than everything else the fingerprint does.
#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/FieldTraits.h"

namespace fl::detail {

template <class T>
class StateFields {
 public:
  template <class M>
  void add(M T::*m) {
    if constexpr (std::is_same_v<M, bool>) bools_.push_back(m);
    else if constexpr (std::is_same_v<M, int>) ints_.push_back(m);
    else if constexpr (std::is_same_v<M, float>) floats_.push_back(m);
    else if constexpr (std::is_same_v<M, Vec2>) vec2s_.push_back(m);
    else if constexpr (std::is_same_v<M, Vec3>) vec3s_.push_back(m);
    else if constexpr (std::is_same_v<M, Color>) colours_.push_back(m);
    else others_.push_back([m](const T& t) { return valueWord(t.*m); });
  }
  // A field kept behind accessors: its value, as the driver reads it.
  void addRead(std::function<Value(const Component*)> get) {
    others_.push_back([get = std::move(get)](const T& t) {
      StateHash h;
      try {
        hashValue(h, get(&t));
      } catch (const std::exception&) {
        h.text("unreadable");
      }
      return h.result();
    });
  }

  uint64_t word(const T& t) const {
    StateHash h;
    for (bool T::*m : bools_) h.word(t.*m);
    for (int T::*m : ints_) h.word(static_cast<uint64_t>(t.*m));
    for (float T::*m : floats_) h.real(t.*m);
    for (Vec2 T::*m : vec2s_) FieldTraits<Vec2>::hash(h, t.*m);
    for (Vec3 T::*m : vec3s_) FieldTraits<Vec3>::hash(h, t.*m);
    for (Color T::*m : colours_) FieldTraits<Color>::hash(h, t.*m);
    for (const auto& f : others_) h.word(f(t));
    return h.result();
  }

 private:
  std::vector<bool T::*> bools_;
  std::vector<int T::*> ints_;
  std::vector<float T::*> floats_;
  std::vector<Vec2 T::*> vec2s_;
  std::vector<Vec3 T::*> vec3s_;
  std::vector<Color T::*> colours_;
  std::vector<std::function<uint64_t(const T&)>> others_;
};

}  // namespace fl::detail
