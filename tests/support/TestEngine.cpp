/*
 * Drives one engine by hand for a test. step and advance run whole frames of kFrame seconds, so
 * results don't hang on the real clock. errors and countLogged read the log from mark 0, while
 * logTexts starts at the caller's mark.
 */
#include "tests/support/TestEngine.h"

#include <cmath>

namespace fl::test {

EngineConfig gameScenes() {
  EngineConfig c;
  c.sceneDir = FIRELINE_SOURCE_DIR "/scenes";
  return c;
}

TestEngine::TestEngine(EngineConfig config) : engine_(std::make_unique<Engine>(std::move(config))) {}

void TestEngine::step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->runFrame(kFrame);
}

// Rounds up to whole frames; the 1e-9 keeps a rounding error from adding one: 0.5 s gives 30
// frames, 0.51 s gives 31.
void TestEngine::advance(double seconds) { step(static_cast<int>(std::ceil(seconds / kFrame - 1e-9))); }

GameObject& TestEngine::object(std::string name, GameObject* parent, bool active) {
  return engine_->createObject(std::move(name), parent, active);
}

std::vector<std::string> TestEngine::logTexts(uint64_t since) const { return engine_->log().texts(since); }

std::vector<std::string> TestEngine::errors() const {
  std::vector<std::string> out;
  for (auto& l : engine_->log().since(0))
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}

bool TestEngine::logged(std::string_view text) const { return countLogged(text) > 0; }

size_t TestEngine::countLogged(std::string_view text) const {
  size_t n = 0;
  for (auto& l : engine_->log().since(0))
    if (l.text == text) ++n;
  return n;
}

}  // namespace fl::test
