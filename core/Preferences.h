// The saved progress: eight ints read afresh from the store at every
// request, so a value another part of the game wrote directly (the coin
// balance above all) is never overwritten by a stale copy. Every change
// writes all eight keys and flushes.
//
//   Preferences::Instance(store()).setLevel(n);
#pragma once

#include <cstdint>
#include <optional>

namespace fl::store {
class Store;
}

class Preferences {
 public:
  // A new object loaded from the store, handed out by value so that two
  // requests in one expression never share or invalidate each other. Use it
  // within one operation and do not keep it.
  static Preferences Instance(fl::store::Store& store);

  int32_t Level() const { return _level; }
  int32_t LevelUnlock() const { return _levelUnlock; }
  int32_t Score() const { return _score; }
  int32_t RateUs() const { return _rateUs; }
  int32_t Control() const { return _control; }
  int32_t SwordSelected() const { return _SwordSelected; }
  int32_t Sword1Unlock() const { return _Sword1Unlock; }
  int32_t Sword2Unlock() const { return _Sword2Unlock; }

  void setLevel(int32_t v) { _level = v, Save(); }
  void setLevelUnlock(int32_t v) { _levelUnlock = v, Save(); }
  void setScore(int32_t v) { _score = v, Save(); }
  void setRateUs(int32_t v) { _rateUs = v, Save(); }
  void setControl(int32_t v) { _control = v, Save(); }
  void setSwordSelected(int32_t v) { _SwordSelected = v, Save(); }
  void setSword1Unlock(int32_t v) { _Sword1Unlock = v, Save(); }
  void setSword2Unlock(int32_t v) { _Sword2Unlock = v, Save(); }

  // Erases the whole store (every key, the kits' too), flushes, reloads.
  void Reset();

  static constexpr int32_t DefaultLevel = 1, DefaultLevelUnlock = 1, DefaultScore = 0, DefaultRateUs = 1,
                           DefaultControl = 1, DefaultSwordSelected = 1, DefaultSword1Unlock = 0,
                           DefaultSword2Unlock = 0;

 private:
  explicit Preferences(fl::store::Store& store) : store_(&store) {}
  void Load();
  void Save();

  fl::store::Store* store_;
  int32_t _level = DefaultLevel;
  int32_t _levelUnlock = DefaultLevelUnlock;
  int32_t _score = DefaultScore;
  int32_t _rateUs = DefaultRateUs;
  int32_t _control = DefaultControl;
  int32_t _SwordSelected = DefaultSwordSelected;
  int32_t _Sword1Unlock = DefaultSword1Unlock;
  int32_t _Sword2Unlock = DefaultSword2Unlock;

  // The object handed out by the last request (kept for inspection).
  static std::optional<Preferences> _instance;
};
