// The engine's web client and ad networks, made on first use so that a run
// that needs neither starts no thread.
#include "platform/adsdk/AdHub.h"
#include "platform/engine/Engine.h"
#include "platform/net/WebClient.h"

namespace fl {

net::WebClient& Engine::web() {
  if (!web_) {
    net::WebSettings s;
    s.connectTimeoutSeconds = settings_.getNumber("web.connectTimeout", s.connectTimeoutSeconds);
    s.totalTimeoutSeconds = settings_.getNumber("web.totalTimeout", s.totalTimeoutSeconds);
    s.maxBodyBytes = static_cast<size_t>(settings_.getNumber("web.maxBodyBytes", static_cast<double>(s.maxBodyBytes)));
    s.verifyTls = settings_.getBool("web.verifyTls", s.verifyTls);
    web_ = std::make_unique<net::WebClient>(s);
  }
  return *web_;
}

adsdk::AdHub& Engine::ads() {
  if (!ads_) {
    adsdk::AdHubSettings s;
    s.loadDelaySeconds = settings_.getNumber("ads.loadDelay", s.loadDelaySeconds);
    ads_ = std::make_unique<adsdk::AdHub>(s);
    ads_->tick(time_.unscaledTime);
  }
  return *ads_;
}

// Ad callbacks arrive on the main thread, at the start of a frame; one that
// fails is logged like any other callback and the frame goes on.
void Engine::adsTick() {
  guard(nullptr, "ad network callback", [&] { ads_->tick(time_.unscaledTime); });
}

}  // namespace fl
