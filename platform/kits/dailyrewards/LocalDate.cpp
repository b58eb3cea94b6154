#include "platform/kits/dailyrewards/LocalDate.h"

#include <chrono>
#include <ctime>

namespace fl::kits {

int32_t localDayNumber() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) {
    // No local time zone available: the UTC date is the best we have.
    return static_cast<int32_t>(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())
                                    .time_since_epoch()
                                    .count());
  }
  using namespace std::chrono;
  const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                            day{static_cast<unsigned>(local.tm_mday)}};
  return static_cast<int32_t>(sys_days{date}.time_since_epoch().count());
}

}  // namespace fl::kits
