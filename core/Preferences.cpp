/*
 * Copies eight progress values between the store and a short-lived object. Instance loads them,
 * and each setter changes one field and then saves them all, so an object held too long would
 * write old values over newer ones.
 */
#include "core/Preferences.h"

#include "core/StoreKeys.h"
#include "platform/store/Store.h"

std::optional<Preferences> Preferences::_instance;

Preferences Preferences::Instance(fl::store::Store& store) {
  Preferences p(store);
  p.Load();
  // This is a copy: setters called on the returned object do not change it.
  _instance = p;
  return p;
}

void Preferences::Load() {
  _level = store_->getInt(keys::Level, DefaultLevel);
  _levelUnlock = store_->getInt(keys::LevelUnlock, DefaultLevelUnlock);
  _score = store_->getInt(keys::Score, DefaultScore);
  _rateUs = store_->getInt(keys::RateUs, DefaultRateUs);
  _control = store_->getInt(keys::Control, DefaultControl);
  _SwordSelected = store_->getInt(keys::SwordSelected, DefaultSwordSelected);
  _Sword1Unlock = store_->getInt(keys::Sword1Unlock, DefaultSword1Unlock);
  _Sword2Unlock = store_->getInt(keys::Sword2Unlock, DefaultSword2Unlock);
}

void Preferences::Save() {
  store_->setInt(keys::Level, _level);
  store_->setInt(keys::LevelUnlock, _levelUnlock);
  store_->setInt(keys::Score, _score);
  store_->setInt(keys::RateUs, _rateUs);
  store_->setInt(keys::Control, _control);
  store_->setInt(keys::SwordSelected, _SwordSelected);
  store_->setInt(keys::Sword1Unlock, _Sword1Unlock);
  store_->setInt(keys::Sword2Unlock, _Sword2Unlock);
  store_->flush();
}

void Preferences::Reset() {
  store_->removeAll();
  store_->flush();
  // Brings the fields back to their defaults; otherwise the next setter would save the old
  // progress again.
  Load();
}
