#include "ModuleFiles.h"

namespace testsupport {

namespace {

constexpr int kChannels = 4;
constexpr int kRowsPerPattern = 64;
constexpr int kSampleBytes = 256;

void PutWord(std::string& bytes, size_t at, int value) {
  bytes[at] = static_cast<char>((value >> 8) & 0xFF);
  bytes[at + 1] = static_cast<char>(value & 0xFF);
}

// One cell of a pattern: instrument, period, effect and its parameter.
void PutCell(std::string& pattern, int row, int channel, int instrument, int period, int effect, int param) {
  const size_t at = static_cast<size_t>((row * kChannels + channel) * 4);
  pattern[at] = static_cast<char>((instrument & 0xF0) | ((period >> 8) & 0x0F));
  pattern[at + 1] = static_cast<char>(period & 0xFF);
  pattern[at + 2] = static_cast<char>(((instrument & 0x0F) << 4) | (effect & 0x0F));
  pattern[at + 3] = static_cast<char>(param);
}

}  // namespace

std::string WriteMod(const ModSpec& spec) {
  std::string bytes(1084, '\0');
  bytes.replace(0, 11, "test module");
  for (int i = 0; i < spec.instruments; ++i) {
    const size_t header = 20 + 30 * static_cast<size_t>(i);
    PutWord(bytes, header + 22, kSampleBytes / 2);  // length in words
    bytes[header + 25] = 64;                        // full volume
    PutWord(bytes, header + 26, 0);                 // loop over the whole sample
    PutWord(bytes, header + 28, kSampleBytes / 2);
  }
  bytes[950] = static_cast<char>(spec.orders);
  bytes[951] = static_cast<char>(spec.restart);
  for (int i = 0; i < spec.orders; ++i) bytes[952 + i] = static_cast<char>(i);
  bytes.replace(1080, 4, "M.K.");

  for (int order = 0; order < spec.orders; ++order) {
    std::string pattern(kRowsPerPattern * kChannels * 4, '\0');
    PutCell(pattern, 0, 3, 0, 0, 0xF, spec.speed);
    PutCell(pattern, spec.rows - 1, 2, 0, 0, 0xD, 0);
    if (order == 0)
      for (const ModNote& note : spec.notes) {
        // The speed command shares channel 3's first cell with its note.
        const bool speedHere = note.channel == 3;
        PutCell(pattern, 0, note.channel, note.instrument, note.period, speedHere ? 0xF : 0, speedHere ? spec.speed : 0);
      }
    bytes += pattern;
  }
  for (int i = 0; i < spec.instruments; ++i) {
    // Instrument i's square wave has a half-period of 8 << i bytes.
    const int half = 8 << i;
    for (int s = 0; s < kSampleBytes; ++s) bytes += static_cast<char>((s / half) % 2 ? -32 : 32);
  }
  return bytes;
}

}  // namespace testsupport
