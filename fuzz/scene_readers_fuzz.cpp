// Feeds arbitrary bytes to both scene readers (includes against the game's
// scene folder): the fast one must take exactly the files the exact one
// takes and read them into the same scene, and refuse the others with the
// same message.
#include <cstdint>
#include <exception>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "platform/engine/Assets.h"
#include "platform/engine/SceneAsset.h"

namespace {

struct Outcome {
  std::shared_ptr<const fl::SceneAsset> scene;
  std::string refusal;
};

Outcome read(const std::string& text, fl::SceneReader reader) {
  try {
    return {fl::parseScene(text, "scene Fuzz", FIRELINE_SOURCE_DIR "/scenes", reader), {}};
  } catch (const std::exception& e) {
    // Not only SceneError: nlohmann's number overflow (1e309) has always
    // come out as its own exception, which the scene manager logs.
    return {nullptr, e.what()};
  }
}

template <class Map>
bool sameEntries(const Map& a, const Map& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [name, entry] : a) {
    auto other = b.find(name);
    if (other == b.end() || !(*entry == *other->second)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Outcome fast = read(text, fl::SceneReader::Fast), exact = read(text, fl::SceneReader::Exact);
  FL_FUZZ_CHECK(!fast.scene == !exact.scene);
  FL_FUZZ_CHECK(fast.refusal == exact.refusal);
  if (fast.scene) {
    FL_FUZZ_CHECK(fast.scene->name == exact.scene->name);
    FL_FUZZ_CHECK(fast.scene->objects == exact.scene->objects);
    FL_FUZZ_CHECK(sameEntries(fast.scene->templates, exact.scene->templates));
    FL_FUZZ_CHECK(sameEntries(fast.scene->materials, exact.scene->materials));
  }
  return 0;
}
