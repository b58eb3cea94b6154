/*
 * Feeds engine values into a StateHash as a stream of words and text. hashValue walks a value
 * recursively and hands references on to hashObject or hashComponent; a component feeds its
 * object's chain of names before its own class.
 */
#include "platform/engine/StateHashing.h"

#include "platform/engine/ClassInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Value.h"

namespace fl {

namespace {
// Leads each kind of reference, so a missing one never reads as a name.
enum : uint64_t { kNoObject = 0x6e756c6c, kObject = 0x6f626a, kComponent = 0x636f6d70 };
}  // namespace

void hashObject(StateHash& h, const GameObject* o) {
  if (!o) return h.word(kNoObject);
  h.word(kObject);
  // Leaf to root: as telling as the path, without building its text.
  for (; o; o = o->parent()) h.word(o->nameHash());
}

void hashComponent(StateHash& h, const Component* c) {
  // The same marker as a missing object; inside a value, the kind index fed first still tells the
  // two apart.
  if (!c) return h.word(kNoObject);
  h.word(kComponent);
  hashObject(h, &c->gameObject());
  h.word(c->classInfo().nameHash);
}

void hashValue(StateHash& h, const Value& v) {
  // Without the index, true and the int 1 would feed the same single word. A null feeds nothing
  // else.
  h.word(v.v.index());
  std::visit(
      [&h](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int64_t>) h.word(static_cast<uint64_t>(x));
        else if constexpr (std::is_same_v<T, double>) h.real(x);
        else if constexpr (std::is_same_v<T, std::string>) h.text(x);
        else if constexpr (std::is_same_v<T, Value::Array>) {
          // The count marks where the elements end: without it [[1], 2] and [[1, 2]] would feed
          // the same words.
          h.word(x.size());
          for (const Value& e : x) hashValue(h, e);
        } else if constexpr (std::is_same_v<T, Value::Dict>) {
          h.word(x.size());
          for (const auto& [k, e] : x) h.text(k), hashValue(h, e);
        } else if constexpr (std::is_same_v<T, Ref<GameObject>>) {
          hashObject(h, x.get());
        } else if constexpr (std::is_same_v<T, Ref<Component>>) {
          hashComponent(h, x.get());
        } else if constexpr (std::is_same_v<T, Link>) {
          h.word(static_cast<uint64_t>(x.kind));
          h.text(x.id);
        }
      },
      v.v);
}

}  // namespace fl
