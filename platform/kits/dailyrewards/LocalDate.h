// Today's date on the device's own calendar, as a day number, so that "one
// claim per day" follows the player's midnight rather than UTC's.
#pragma once

#include <cstdint>

namespace fl::kits {

// Days since 1970-01-01 of the current local date (negative before it).
int32_t localDayNumber();

}  // namespace fl::kits
