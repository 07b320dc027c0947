// Milliseconds since the process was created, so that a start-up measurement counts everything the
// process did: loading and linking the program, its static initialisers and all that follows. The
// start is the kernel's record of the process's creation (/proc/self/stat, field 22: clock ticks
// since boot, 10 ms each), read against the clock that record is kept in (CLOCK_BOOTTIME); the
// record is cut down to whole ticks, so readings come out late by up to one tick. Header-only, so
// the loading benchmark's floor program measures by the very same rule.
#pragma once

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace Tamberin {

// Milliseconds since boot at the process's creation; 0 when /proc cannot say.
inline double ProcessStartSinceBoot() {
  char text[1024] = {};
  if (FILE* file = std::fopen("/proc/self/stat", "r")) {
    text[std::fread(text, 1, sizeof(text) - 1, file)] = '\0';
    std::fclose(file);
  }
  // The command name in parentheses may hold spaces: the fields are counted after its end.
  const char* field = std::strrchr(text, ')');
  if (!field) return 0.0;
  unsigned long long ticks = 0;
  // After the name come field 3 (the state) to field 21, then the start time.
  if (std::sscanf(field + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                  &ticks) != 1)
    return 0.0;
  return double(ticks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

inline double MillisecondsSinceProcessStart() {
  static const double start = ProcessStartSinceBoot();
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - start;
}

}  // namespace Tamberin
