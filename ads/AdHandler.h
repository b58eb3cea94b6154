// Ad network callbacks run from the hub's tick and from player actions,
// outside any behaviour callback. A handler made here reaches its adapter
// only while the adapter lives (the network's objects may outlive it: a
// shown ad is kept by the screen), and a failure inside it gets the
// engine's one error line instead of leaving the frame.
#pragma once

#include <functional>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

namespace adHandler {

// f is called as f(adapter, callback arguments...): a member function
// pointer or a lambda taking the adapter first.
template <class T, class F>
auto of(T& adapter, const char* name, F f) {
  fl::Ref<T> ref(&adapter);
  return [ref, name, f = std::move(f)](const auto&... args) {
    if (T* t = ref.get()) t->engine().guard(t, name, [&] { std::invoke(f, *t, args...); });
  };
}

}  // namespace adHandler
