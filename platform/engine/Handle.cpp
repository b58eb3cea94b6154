/*
 * Holds the process-wide handle table in a function-local static, built on first use.
 */
#include "platform/engine/Handle.h"

namespace fl {

SlotTable<Handle, Handled*>& HandleTable::table() {
  static SlotTable<Handle, Handled*> t;
  return t;
}

Handle HandleTable::acquire(Handled* owner) { return table().acquire(owner); }

void HandleTable::release(Handle h) { table().release(h); }

}  // namespace fl
