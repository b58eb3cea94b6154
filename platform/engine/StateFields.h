// The fingerprint of a class's instance fields (ClassInfo::stateWord), as
// its ClassBuilder collects them. Members of the common kinds are read
// through lists of member pointers by type, with no call per field: across
// a scene a call through a pointer per field, with hundreds of different
// targets, costs more in mispredicted jumps than everything else the
// fingerprint does.
#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Assets.h"
#include "platform/engine/FieldTraits.h"

namespace fl::detail {

template <class T, class... Listed>
class StateFieldsOf {
 public:
  template <class M>
  void add(M T::*m) {
    if constexpr ((std::is_same_v<M, Listed> || ...)) std::get<std::vector<M T::*>>(lists_).push_back(m);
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
    std::apply([&](const auto&... lists) { (hashAll(h, t, lists), ...); }, lists_);
    for (const auto& f : others_) h.word(f(t));
    return h.result();
  }

 private:
  template <class M>
  static void hashAll(StateHash& h, const T& t, const std::vector<M T::*>& members) {
    for (M T::*m : members) FieldTraits<M>::hash(h, t.*m);
  }

  std::tuple<std::vector<Listed T::*>...> lists_;
  std::vector<std::function<uint64_t(const T&)>> others_;
};

template <class T>
using StateFields = StateFieldsOf<T, bool, int, float, Vec2, Vec3, Color, std::string, MaterialRef, Sprite,
                                  Ref<GameObject>>;

}  // namespace fl::detail
