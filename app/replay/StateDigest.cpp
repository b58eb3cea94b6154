#include "app/replay/StateDigest.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/StateHashing.h"

namespace fl::app {

uint64_t StateDigest::combined() const {
  StateHash h;
  for (uint64_t p : parts) h.word(p);
  h.text(scene);
  h.word(objects);
  return h.result();
}

StateDigest digestState(Engine& engine) {
  StateDigest d;
  StateHash clock, random, scene, objects, fields;
  const Time& t = engine.time();
  clock.word(t.frame), clock.real(t.time), clock.real(t.unscaledTime), clock.real(t.timeScale);
  // The next number a copy draws stands for the generator's whole state.
  Random copy = engine.random();
  random.word(copy.next());
  d.scene = engine.scenes().activeScene();
  scene.text(d.scene);
  // The walk is bound by fetching objects, their lists of components and
  // the components from memory, each found through the one before; so each
  // is asked for ahead: the object twelve objects ahead, its list at eight,
  // its components (their first lines) at four.
  std::vector<const GameObject*> all;
  engine.forEachObject([&](GameObject& o) { all.push_back(&o); });
  d.objects = all.size();
  const auto prefetch = [](const void* p, size_t bytes) {
    for (size_t line = 0; line < bytes; line += 64) __builtin_prefetch(static_cast<const char*>(p) + line);
  };
  for (size_t i = 0; i < all.size(); ++i) {
    if (i + 12 < all.size()) prefetch(all[i + 12], sizeof(GameObject));
    if (i + 8 < all.size()) prefetch(all[i + 8]->components().data(), 64);
    if (i + 4 < all.size())
      for (const auto& c : all[i + 4]->components()) prefetch(c.get(), 192);
    const GameObject& o = *all[i];
    // Each object's words go to hashes of its own, kept in registers, and
    // only their results to the parts.
    StateHash object, own;
    // Objects come in tree order, so with each one's number of children the
    // sequence fixes the tree, and the local transforms fix the world ones.
    object.word(o.nameHash());
    object.word(o.childCount() << 1 | o.activeSelf());
    const Vec3 p = o.localPosition(), s = o.localScale();
    const Quat q = o.localRotation();
    object.reals(p.x, p.y), object.reals(p.z, s.x), object.reals(s.y, s.z);
    object.reals(q.x, q.y), object.reals(q.z, q.w);
    objects.word(object.result());
    for (const auto& c : o.components()) {
      const ClassInfo& cls = c->classInfo();
      own.word(cls.nameHash ^ c->enabled());
      if (cls.stateWord) own.word(cls.stateWord(c.get()));
    }
    fields.word(own.result());
  }
  for (const auto& cls : ClassRegistry::instance().all())
    for (const FieldInfo& f : cls->fields)
      if (f.get && f.classWide) {
        try {
          hashValue(fields, f.get(nullptr));
        } catch (const std::exception&) {
          fields.text("unreadable");
        }
      }
  scene.word(d.objects);
  d.parts = {clock.result(), random.result(), scene.result(), objects.result(), fields.result(),
             engine.store().contentHash()};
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
