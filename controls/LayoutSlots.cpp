/*
 * Keeps copies of the whole touch layout in the store, one per numbered slot. Saving and loading
 * run the same key-by-key copy in opposite directions, and the copy carries absence too, so the
 * target ends up without keys its source lacks. A marker string per slot tells a saved slot from
 * an unused one.
 */
#include "controls/LayoutSlots.h"

#include "controls/ResetLayout.h"
#include "core/StoreKeys.h"

namespace layoutSlots {

namespace {

std::string marker(int slot) { return std::string(keys::LayoutSlotPrefix) + std::to_string(slot); }
// For slot 2 the marker is the prefix followed by 2, and a key k is held under the prefix followed
// by 2/k.
std::string inSlot(int slot, std::string_view key) { return marker(slot) + "/" + std::string(key); }

// Copies one key with its kind; an absent source removes the target.
void copy(fl::store::Store& s, std::string_view from, const std::string& to) {
  const auto kind = s.kindOf(from);
  if (!kind) {
    s.remove(to);
    return;
  }
  switch (*kind) {
    case fl::store::Kind::Int: s.setInt(to, s.getInt(from)); break;
    case fl::store::Kind::Float: s.setFloat(to, s.getFloat(from)); break;
    case fl::store::Kind::String: s.setString(to, s.getString(from)); break;
  }
}

// Sets why only on failure.
bool inRange(int slot, std::string& why) {
  if (slot >= 1 && slot <= keys::LayoutSlotCount) return true;
  why = "there is no layout slot " + std::to_string(slot) + " (slots 1 to " + std::to_string(keys::LayoutSlotCount) + ")";
  return false;
}

}  // namespace

bool saved(const fl::store::Store& store, int slot) {
  const std::string* mark = store.peekString(marker(slot));
  return mark && *mark == keys::LayoutSlotSaved;
}

bool save(fl::Engine& engine, int slot, std::string& why) {
  if (!inRange(slot, why)) return false;
  fl::store::Store& s = engine.store();
  for (const keys::ControlKeys& k : keys::Controls)
    for (const fl::store::Key& key : k.all()) copy(s, key, inSlot(slot, key));
  s.setString(marker(slot), keys::LayoutSlotSaved);
  return true;
}

bool load(fl::Engine& engine, int slot, std::string& why) {
  if (!inRange(slot, why)) return false;
  fl::store::Store& s = engine.store();
  if (!saved(s, slot)) {
    why = "layout slot " + std::to_string(slot) + " has not been saved";
    return false;
  }
  // Reached only after both refusals, so a bad or unsaved slot leaves the current layout
  // untouched.
  ResetLayout::reset(engine);
  for (const keys::ControlKeys& k : keys::Controls)
    for (const fl::store::Key& key : k.all()) copy(s, inSlot(slot, key), std::string(key));
  return true;
}

}  // namespace layoutSlots
