#include "app/replay/StateDigest.h"

#include <bit>
#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"

namespace fl::app {

namespace {

// FNV-1a, 64 bits: fast, and no more is needed to notice a change.
class Hasher {
 public:
  void bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ull;
  }
  void text(std::string_view s) {
    number(s.size());
    bytes(s.data(), s.size());
  }
  void number(uint64_t v) { bytes(&v, sizeof v); }
  void real(double d) { number(std::bit_cast<uint64_t>(d)); }
  void real(float f) { number(std::bit_cast<uint32_t>(f)); }
  void value(const Value& v);
  uint64_t result() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

void Hasher::value(const Value& v) {
  number(v.v.index());
  std::visit(
      [this](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int64_t>) number(static_cast<uint64_t>(x));
        else if constexpr (std::is_same_v<T, double>) real(x);
        else if constexpr (std::is_same_v<T, std::string>) text(x);
        else if constexpr (std::is_same_v<T, Value::Array>) {
          number(x.size());
          for (const Value& e : x) value(e);
        } else if constexpr (std::is_same_v<T, Value::Dict>) {
          number(x.size());
          for (const auto& [k, e] : x) text(k), value(e);
        } else if constexpr (std::is_same_v<T, Ref<GameObject>>) {
          // Handles differ from run to run; what is referred to does not.
          const GameObject* o = x.get();
          text(o ? o->path() : std::string_view("-"));
        } else if constexpr (std::is_same_v<T, Ref<Component>>) {
          const Component* c = x.get();
          text(c ? c->gameObject().path() + "#" + c->className() : std::string("-"));
        } else if constexpr (std::is_same_v<T, Link>) {
          text(x.id);
        }
      },
      v.v);
}

void field(Hasher& h, const FieldInfo& f, const Component* owner) {
  try {
    h.value(f.get(owner));
  } catch (const std::exception&) {
    h.text("unreadable");
  }
}

void vec(Hasher& h, Vec3 v) { h.real(v.x), h.real(v.y), h.real(v.z); }

}  // namespace

uint64_t StateDigest::combined() const {
  Hasher h;
  for (uint64_t p : parts) h.number(p);
  h.text(scene);
  h.number(objects);
  return h.result();
}

StateDigest digestState(Engine& engine) {
  StateDigest d;
  Hasher clock, random, scene, objects, fields, store;
  const Time& t = engine.time();
  clock.number(t.frame), clock.real(t.time), clock.real(t.unscaledTime), clock.real(t.timeScale);
  // The next number a copy draws stands for the generator's whole state.
  Random copy = engine.random();
  random.number(copy.next());
  d.scene = engine.scenes().activeScene();
  scene.text(d.scene);
  engine.forEachObject([&](GameObject& o) {
    ++d.objects;
    objects.text(o.name());
    objects.number(o.activeSelf());
    vec(objects, o.position());
    const Quat q = o.rotation();
    objects.real(q.x), objects.real(q.y), objects.real(q.z), objects.real(q.w);
    for (const auto& c : o.components()) {
      fields.text(c->className());
      fields.number(c->enabled());
      for (const FieldInfo& f : c->classInfo().fields)
        if (f.get && !f.classWide) field(fields, f, c.get());
    }
  });
  for (const auto& cls : ClassRegistry::instance().all())
    for (const FieldInfo& f : cls->fields)
      if (f.get && f.classWide) field(fields, f, nullptr);
  scene.number(d.objects);
  for (const store::Entry& e : engine.store().entries()) {
    store.text(e.key);
    store.number(static_cast<uint64_t>(e.kind));
    if (const int32_t* i = std::get_if<int32_t>(&e.value)) store.number(static_cast<uint64_t>(*i));
    else if (const float* f = std::get_if<float>(&e.value)) store.real(*f);
    else store.text(std::get<std::string>(e.value));
  }
  d.parts = {clock.result(), random.result(), scene.result(), objects.result(), fields.result(), store.result()};
  return d;
}

std::string describePart(std::string_view part) {
  if (part == "clock") return "clock (frame, game time, time scale)";
  if (part == "random") return "random generator";
  if (part == "scene") return "scene (active scene, number of objects)";
  if (part == "objects") return "objects (names, positions, rotations, activity)";
  if (part == "fields") return "behaviours' fields (hit points, counters, ...)";
  if (part == "store") return "store (saved progress)";
  return std::string(part);
}

}  // namespace fl::app
