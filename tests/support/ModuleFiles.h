// Tracker modules written by the tests themselves: four-channel "M.K." modules whose instruments
// are short looping square waves, and an "Extended Module" of one such instrument.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct ModNote {
  int channel;     // 0-3
  int instrument;  // 1-31; 0 leaves the channel silent
  int period;      // Amiga period: 428 is middle C, lower is higher
};

struct ModSpec {
  int instruments = 2;  // square waves at a quarter of full scale, each its own length of half-period
  int orders = 2;       // order i plays pattern i
  int restart = 127;    // the order it loops to; 127: none, so the first
  int speed = 3;        // ticks per row, set on the first row of every pattern
  int rows = 8;         // rows per pattern before a pattern break moves on
  // On the first row of order 0; no two notes on one side (channels 0 and 3 left, 1 and 2 right)
  // share a harmonic, so their powers add up.
  std::vector<ModNote> notes = {{0, 1, 428}, {1, 1, 254}, {2, 2, 170}, {3, 2, 113}};
};

// The module's bytes.
std::string WriteMod(const ModSpec& spec);

// A two-channel extended module of one order of 16 rows: one looping 8-bit square-wave sample
// that plays on the first row. Its header gives the sample's length as `claimedLength` bytes
// (0: the 256 bytes there are).
std::string WriteXm(uint32_t claimedLength = 0);

}  // namespace testsupport
