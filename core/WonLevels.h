// Which levels the player has won, for the marks on the level buttons: one
// bit per level in an int of our own ("wonLevels"), apart from the unlock
// progress, which says only how far the player may go.
#pragma once

#include <cstdint>

#include "core/StoreKeys.h"
#include "platform/store/Store.h"

namespace wonLevels {

// Levels 1 to 31 fit the bits of the int; others are never marked.
inline bool fits(int level) { return level >= 1 && level <= 31; }

inline bool won(const fl::store::Store& store, int level) {
  return fits(level) && (static_cast<uint32_t>(store.getInt(keys::WonLevels, 0)) >> (level - 1) & 1u) != 0;
}

inline void markWon(fl::store::Store& store, int level) {
  if (!fits(level) || won(store, level)) return;
  const uint32_t bits = static_cast<uint32_t>(store.getInt(keys::WonLevels, 0)) | 1u << (level - 1);
  store.setInt(keys::WonLevels, static_cast<int32_t>(bits));
}

}  // namespace wonLevels
