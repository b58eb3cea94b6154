/*
 * Turns a snapshot of the ad networks into a list of panels in screen pixels, and tests presses
 * against that same list. The list's order is the stacking order: drawing goes from front to back
 * of the vector, so the hit test walks it from the end.
 */
#include "app/window/AdOverlay.h"

#include <algorithm>

namespace fl::window {

namespace {

bool inside(const std::array<float, 4>& r, Vec2 p) { return p.x >= r[0] && p.x <= r[2] && p.y >= r[1] && p.y <= r[3]; }

bool hasWord(std::string_view s, std::string_view w) { return s.find(w) != std::string_view::npos; }

void addBanner(std::vector<AdPanel>& out, adsdk::Network n, const std::optional<adsdk::BannerShown>& b, Vec2 screen) {
  if (!b) return;
  // Sizes scale by the screen's height alone: at 960 pixels high a dp is 2 pixels, so a 320 dp
  // banner is 640 wide. A width of zero or less means the full width.
  const float dp = screen.y / kDpPerScreenHeight;
  const float w = b->widthDp > 0 ? std::min(b->widthDp * dp, screen.x) : screen.x;
  const float h = std::clamp(b->heightDp * dp, 20.0f, screen.y);
  AdPanel p;
  p.kind = AdPanel::Kind::Banner;
  p.network = n;
  p.title = "Test ad: " + std::string(adsdk::toWord(n)) + " " + b->size + " banner";
  p.rect = placeBanner(b->position, {w, h}, screen);
  out.push_back(std::move(p));
}

void addFullScreen(std::vector<AdPanel>& out, adsdk::Network n, std::string title, bool video, Vec2 screen) {
  AdPanel p;
  p.kind = AdPanel::Kind::FullScreen;
  p.network = n;
  p.title = std::move(title);
  p.video = video;
  p.rect = {0, 0, screen.x, screen.y};
  // The button is 9% of the height but at least 56 pixels, which rules below about 622. On
  // 1600x1000, s is 90 and m 31.5, so closeRect is 1478.5, 878.5, 1568.5, 968.5.
  const float s = std::max(56.0f, screen.y * 0.09f), m = s * 0.35f;
  p.closeRect = {screen.x - m - s, screen.y - m - s, screen.x - m, screen.y - m};
  out.push_back(std::move(p));
}

void addNetwork(std::vector<AdPanel>& out, adsdk::Network n, const adsdk::NetworkSnapshot& s, Vec2 screen) {
  const std::string name(adsdk::toWord(n));
  if (s.interstitial == adsdk::AdState::Showing) addFullScreen(out, n, "Test ad: " + name + " interstitial", false, screen);
  if (s.rewarded == adsdk::AdState::Showing) addFullScreen(out, n, "Test ad: " + name + " rewarded video", true, screen);
}

}  // namespace

std::array<float, 4> placeBanner(std::string_view pos, Vec2 size, Vec2 screen) {
  // Starts centred, and each word moves one axis, so "bottom right" needs both tests: 640x100 on
  // 1000x500 gives 360, 0, 1000, 100. A string with none of the words stays centred.
  float left = (screen.x - size.x) / 2, bottom = (screen.y - size.y) / 2;
  if (hasWord(pos, "top")) bottom = screen.y - size.y;
  else if (hasWord(pos, "bottom")) bottom = 0;
  if (hasWord(pos, "left")) left = 0;
  else if (hasWord(pos, "right")) left = screen.x - size.x;
  return {left, bottom, left + size.x, bottom + size.y};
}

std::vector<AdPanel> layoutAds(const adsdk::Snapshot& s, Vec2 screen) {
  std::vector<AdPanel> out;
  addBanner(out, adsdk::Network::Admob, s.admob.banner, screen);
  addBanner(out, adsdk::Network::Facebook, s.facebook.banner, screen);
  addNetwork(out, adsdk::Network::Admob, s.admob, screen);
  addNetwork(out, adsdk::Network::Facebook, s.facebook, screen);
  // Added last, so it lies over the other networks' ads and takes the press first.
  if (!s.varko.showing.empty())
    addFullScreen(out, adsdk::Network::Varko, "Test ad: varko video (" + s.varko.showing + ")", true, screen);
  return out;
}

AdHit hitAds(const std::vector<AdPanel>& panels, Vec2 p) {
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
    if (it->kind != AdPanel::Kind::FullScreen) continue;
    // Only the top one can be closed; it covers the others.
    return {inside(it->closeRect, p) ? AdHit::What::Close : AdHit::What::Covered, it->network};
  }
  // Reached only with no full-screen panel in the list.
  for (auto it = panels.rbegin(); it != panels.rend(); ++it)
    if (inside(it->rect, p)) return {AdHit::What::Banner, it->network};
  return {};
}

}  // namespace fl::window
