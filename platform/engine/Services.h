// Services of the device that the game reaches: opening an address in the
// browser or store application, the screen-sleep setting, the activity
// indicator, the global audio pause and quitting. Headless they only keep
// their state; a front end may act on it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fl {

namespace screen_sleep {
constexpr int NeverSleep = -1;
constexpr int SystemSetting = -2;
}  // namespace screen_sleep

enum class IndicatorStyle { None = -1, Large = 0, Small = 1 };

class Services {
 public:
  void openUrl(std::string url);
  const std::vector<std::string>& openedUrls() const { return urls_; }
  // Set by a front end that hands addresses to the desktop.
  std::function<void(const std::string&)> urlOpener;

  int screenSleep = screen_sleep::SystemSetting;

  void setIndicatorStyle(IndicatorStyle s) { indicatorStyle_ = s; }
  IndicatorStyle indicatorStyle() const { return indicatorStyle_; }
  void startIndicator() { indicatorRunning_ = true; }
  void stopIndicator() { indicatorRunning_ = false; }
  bool indicatorRunning() const { return indicatorRunning_; }

  bool audioPaused = false;

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  std::vector<std::string> urls_;
  IndicatorStyle indicatorStyle_ = IndicatorStyle::None;
  bool indicatorRunning_ = false;
  bool quitRequested_ = false;
};

}  // namespace fl
