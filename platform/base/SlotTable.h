// Generation-checked slots, the table behind both kinds of handle (scene
// objects and components, physics shapes). An id is a slot index plus the
// generation the slot had when the id was issued; freeing the slot bumps its
// generation, so every id issued before reads as gone instead of reaching
// whatever reuses the slot. Generation 0 is never issued, so a zeroed id is
// the null id. A slot whose generation is used up is retired rather than
// wrapped, so an old id can never come back to life. Freed slots are reused
// last-freed first, so runs repeat exactly.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace fl {

// Id: any struct with uint32_t members index and generation.
template <class Id, class Value>
class SlotTable {
 public:
  Id acquire(Value value) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.value = value;
    slot.live = true;
    return Id{index, slot.generation};
  }

  // The value of a live id; nullptr for a null, freed or unknown id.
  Value* find(Id id) {
    if (id.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[id.index];
    return slot.live && slot.generation == id.generation ? &slot.value : nullptr;
  }
  const Value* find(Id id) const { return const_cast<SlotTable*>(this)->find(id); }

  // Frees the slot of a live id; false (and nothing changed) for any other.
  bool release(Id id) {
    if (!find(id)) return false;
    Slot& slot = slots_[id.index];
    slot.live = false;
    slot.value = Value{};
    if (slot.generation == std::numeric_limits<uint32_t>::max()) return true;  // retired
    ++slot.generation;
    free_.push_back(id.index);
    return true;
  }

 private:
  struct Slot {
    Value value{};
    uint32_t generation = 1;
    bool live = false;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace fl
