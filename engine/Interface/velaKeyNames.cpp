/*
 * Maps key codes 0 to 255 to display names through one table, built on first use from a list of
 * single named codes and four runs of consecutive codes. Every slot starts as "?", so codes that
 * no list fills, and codes outside the range, read "?".
 */
#include "engine/Interface/velaKeyNames.h"

#include <array>

namespace {

struct NamedKey {
  int key;
  const char* name;
};

// Single codes with their own names; every code must be below 256 to index the table.
constexpr NamedKey kNames[] = {
    {0x01, "Left Mouse Button"}, {0x02, "Right Mouse Button"}, {0x04, "Middle Mouse Button"},
    {0x08, "Backspace"}, {0x09, "Tab"}, {0x0D, "Enter"}, {0x10, "Shift"}, {0x11, "Ctrl"}, {0x12, "Alt"},
    {0x13, "Pause"}, {0x14, "Caps Lock"}, {0x1B, "Escape"}, {0x20, "Space"}, {0x21, "Page Up"},
    {0x22, "Page Down"}, {0x23, "End"}, {0x24, "Home"}, {0x25, "Left Arrow"}, {0x26, "Up Arrow"},
    {0x27, "Right Arrow"}, {0x28, "Down Arrow"}, {0x2D, "Insert"}, {0x2E, "Delete"},
    {0x5B, "Left Win"}, {0x5C, "Right Win"}, {0x5D, "Application"},
    {0x6A, "Multiply"}, {0x6B, "Add"}, {0x6D, "Subtract"}, {0x6E, "Decimal"}, {0x6F, "Divide"},
    {0x90, "Num Lock"}, {0x91, "Scroll Lock"}, {0xBA, "Semicolon"}, {0xBB, "Equals"}, {0xBC, "Comma"},
    {0xBD, "Minus"}, {0xBE, "Period"}, {0xBF, "Slash"}, {0xC0, "Grave"}, {0xDB, "Left bracket"},
    {0xDC, "Backslash"}, {0xDD, "Right bracket"}, {0xDE, "Apostrophe"},
};

constexpr const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr const char* kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr const char* kNumPad[] = {"NumPad 0", "NumPad 1", "NumPad 2", "NumPad 3", "NumPad 4",
                                   "NumPad 5", "NumPad 6", "NumPad 7", "NumPad 8", "NumPad 9"};
constexpr const char* kFunction[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};

std::array<const char*, 256> BuildTable() {
  std::array<const char*, 256> table;
  table.fill("?");
  for (const NamedKey& named : kNames) table[named.key] = named.name;
  // Each run fills consecutive codes from its base: i = 3 puts "3" at 0x33. The loop counts must
  // equal the array lengths.
  for (int i = 0; i < 10; ++i) table[0x30 + i] = kDigits[i];
  for (int i = 0; i < 26; ++i) table[0x41 + i] = kLetters[i];
  for (int i = 0; i < 10; ++i) table[0x60 + i] = kNumPad[i];
  for (int i = 0; i < 12; ++i) table[0x70 + i] = kFunction[i];
  return table;
}

}  // namespace

const char* velaKeyName(int key) {
  // Built once, on the first call; the static local makes that initialization run a single time
  // even under concurrent calls.
  static const std::array<const char*, 256> table = BuildTable();
  // Negative or large codes get "?" without touching the table.
  return key >= 0 && key < 256 ? table[key] : "?";
}
