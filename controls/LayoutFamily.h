// Registration of a family of layout classes (editor or applier) from the
// one table keys::Controls: member I is named after control I plus the
// family's suffix and has the control's field and ButtonPosition.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "controls/LayoutControl.h"
#include "platform/engine/ClassBuilder.h"

inline constexpr size_t kLayoutControlCount = keys::Controls.size();

template <class T>
void describeLayoutFields(fl::ClassBuilder<T>& c, size_t index) {
  c.field(std::string(keys::Controls[index].name).c_str(), &T::controlled).field("ButtonPosition", &T::ButtonPosition);
}

// Member<I>::describe adds what the family has beyond the shared fields.
template <template <size_t> class Member, size_t... I>
void registerLayoutFamily(std::string_view suffix, std::index_sequence<I...>) {
  auto name = [suffix](size_t i) { return std::string(keys::Controls[i].name) + std::string(suffix); };
  (fl::ClassRegistrar<Member<I>>(name(I).c_str(),
                                 [](fl::ClassBuilder<Member<I>>& c) {
                                   describeLayoutFields(c, I);
                                   Member<I>::describe(c);
                                 }),
   ...);
}
