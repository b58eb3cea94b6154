// A callback list on an ad object. Game code subscribes; only the object
// that declares the event (Owner) raises it, from the hub's tick or from a
// player action between frames.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace fl::adsdk {

template <class Owner, class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id subscribe(Handler handler) {
    if (!handler) throw std::invalid_argument("ad event: cannot subscribe an empty handler");
    handlers_.emplace_back(next_, std::make_shared<const Handler>(std::move(handler)));
    return next_++;
  }
  // False when the id is not subscribed (never was, or already removed).
  bool unsubscribe(Id id) {
    auto it = find(id);
    if (it == handlers_.end()) return false;
    handlers_.erase(it);
    return true;
  }
  std::size_t handlerCount() const { return handlers_.size(); }

 private:
  friend Owner;
  using Entry = std::pair<Id, std::shared_ptr<const Handler>>;

  // A handler removed by an earlier handler of the same raise (also through
  // dispose, which clears the list) is not called.
  void raise(Args... args) {
    const std::vector<Entry> current = handlers_;
    for (const auto& [id, handler] : current) {
      if (find(id) != handlers_.end()) (*handler)(args...);
    }
  }
  void clear() { handlers_.clear(); }
  typename std::vector<Entry>::iterator find(Id id) {
    return std::find_if(handlers_.begin(), handlers_.end(), [id](const Entry& e) { return e.first == id; });
  }

  std::vector<Entry> handlers_;
  Id next_ = 1;
};

}  // namespace fl::adsdk
