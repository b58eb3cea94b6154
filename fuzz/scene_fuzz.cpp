// Feeds arbitrary bytes to the scene loader as the scene "Fuzz": a bad file
// is refused with exactly one error line, a good one is built and runs a few
// frames (creation, scene start, per-frame work, the end-of-frame steps).
// Includes resolve against the game's scene folder, so the fuzzer reaches
// the real parts and level files and the include checks.
#include <cstdint>
#include <string>

#include "fuzz/FuzzEngine.h"
#include "platform/engine/SceneManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto engine = fl::fuzz::makeEngine(FIRELINE_SOURCE_DIR "/scenes");
  engine->scenes().addSceneText("Fuzz", std::string(reinterpret_cast<const char*>(data), size));
  const uint64_t mark = engine->log().next();
  if (!engine->scenes().loadNow("Fuzz")) {
    size_t errors = 0;
    for (const fl::LogLine& line : engine->log().since(mark)) errors += line.level == fl::LogLevel::Error;
    fl::fuzz::printLogIfAsked(*engine);
    FL_FUZZ_CHECK(errors == 1);
    FL_FUZZ_CHECK(engine->scenes().activeScene().empty());
    return 0;
  }
  FL_FUZZ_CHECK(engine->scenes().activeScene() == "Fuzz");
  for (int frame = 0; frame < 3; ++frame) engine->runFrame(1.0 / 60);
  fl::fuzz::printLogIfAsked(*engine);
  return 0;
}
