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

namespace {

void PutLittle(std::string& bytes, size_t at, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

}  // namespace

std::string WriteXm(uint32_t claimedLength) {
  constexpr uint32_t kLength = 256;
  std::string header(60 + 276, '\0');
  header.replace(0, 17, "Extended Module: ");
  header.replace(17, 4, "test");
  header[37] = 0x1A;
  PutLittle(header, 58, 0x0104, 2);  // version
  PutLittle(header, 60, 276, 4);     // header size from here
  PutLittle(header, 64, 1, 2);       // orders
  PutLittle(header, 66, 0, 2);       // restart
  PutLittle(header, 68, 2, 2);       // channels
  PutLittle(header, 70, 1, 2);       // patterns
  PutLittle(header, 72, 1, 2);       // instruments
  PutLittle(header, 74, 1, 2);       // linear frequencies
  PutLittle(header, 76, 3, 2);       // ticks per row
  PutLittle(header, 78, 125, 2);     // beats per minute
  // Order 0 plays pattern 0, as the zeroed order table says.

  // One pattern, unpacked: the note (C-4, instrument 1) on channel 0's first row, the rest empty.
  std::string cells(16 * 2 * 5, '\0');
  cells[0] = 49;
  cells[1] = 1;
  std::string pattern(9, '\0');
  PutLittle(pattern, 0, 9, 4);
  PutLittle(pattern, 5, 16, 2);
  PutLittle(pattern, 7, static_cast<uint32_t>(cells.size()), 2);

  std::string instrument(263, '\0');
  PutLittle(instrument, 0, 263, 4);
  PutLittle(instrument, 27, 1, 2);   // samples
  PutLittle(instrument, 29, 40, 4);  // sample header size
  std::string sample(40, '\0');
  PutLittle(sample, 0, claimedLength ? claimedLength : kLength, 4);
  PutLittle(sample, 8, kLength, 4);  // loop length
  sample[12] = 64;                   // volume
  sample[14] = 1;                    // forward loop
  sample[15] = static_cast<char>(128);
  // The sample's bytes as deltas: a square wave of 16-byte halves.
  std::string data(kLength, '\0');
  for (uint32_t i = 0; i < kLength; ++i) data[i] = static_cast<char>(i == 0 ? 32 : i % 16 == 0 ? ((i / 16) % 2 ? -64 : 64) : 0);
  return header + pattern + cells + instrument + sample + data;
}

}  // namespace testsupport
