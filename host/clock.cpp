#include "host/clock.h"

#include <time.h>

namespace host {

std::string LocalDateText() {
  time_t now = ::time(nullptr);
  struct tm local;
  ::localtime_r(&now, &local);
  char buffer[64];
  size_t n = ::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y", &local);
  return std::string(buffer, n);
}

void SleepMilliseconds(int milliseconds) {
  if (milliseconds <= 0) return;
  struct timespec ts = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (::nanosleep(&ts, &ts) != 0) {
  }
}

}  // namespace host
