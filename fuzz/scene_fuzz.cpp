// Feeds arbitrary bytes to the scene loader: it must refuse bad files with a
// message and build good ones, never crash.
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fl::Engine* engine = [] {
    auto* e = new fl::Engine();
    return e;
  }();
  std::string text(reinterpret_cast<const char*>(data), size);
  // The file must hold its own name; use whatever it claims, so the fuzzer
  // reaches the builder too.
  engine->scenes().addSceneText("Fuzz", text);
  engine->scenes().loadNow("Fuzz");
  engine->runFrame(1.0 / 60);
  return 0;
}
