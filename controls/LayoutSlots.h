// The three layout slots: a save copies every layout key present (the
// original four per control and the new ones) into the slot and marks it
// saved; a load resets the layout as the reset button does and copies the
// slot's keys back, so the loaded layout is exactly the saved one.
#pragma once

#include <string>

#include "platform/engine/Engine.h"

namespace layoutSlots {

// The slot must be 1 to keys::LayoutSlotCount; false, with `why`, otherwise
// or when loading a slot never saved (nothing changes then).
bool save(fl::Engine& engine, int slot, std::string& why);
bool load(fl::Engine& engine, int slot, std::string& why);
bool saved(const fl::store::Store& store, int slot);

}  // namespace layoutSlots
