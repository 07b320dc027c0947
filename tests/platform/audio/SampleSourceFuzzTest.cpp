// Mutated and truncated sound files and tracker modules decoded from memory: nothing may crash,
// hang, read outside the bytes or trip the sanitizers, and whatever opens reads within its claimed
// format.
#include <gtest/gtest.h>
#include <sndfile.h>

#include "AudioFiles.h"
#include "ByteMutator.h"
#include "ModuleFiles.h"
#include "TempFolder.h"
#include "platform/audio/ModuleSource.h"
#include "platform/audio/SampleSource.h"

namespace {

// One valid file for each container and codec, 3000 frames at 22050 Hz, written to a temporary
// folder and read back as bytes. The folder is removed when the function returns.
std::vector<std::string> Seeds() {
  struct Kind {
    const char* name;
    int format;
    int channels;
  };
  const Kind kinds[] = {{"pcm.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1},
                        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2},
                        {"sound.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2},
                        {"sound.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1}};
  testsupport::TempFolder folder;
  std::vector<std::string> seeds;
  for (const Kind& kind : kinds) {
    const std::string path = folder / kind.name;
    EXPECT_TRUE(testsupport::WriteAudio(path, kind.format, kind.channels, 22050,
                                        testsupport::Sine(3000, kind.channels, 40, 0.5f)));
    seeds.push_back(testsupport::ReadBytes(path));
  }
  return seeds;
}

// Truncations of the seed at growing steps, then mutations of it.
std::vector<std::string> Inputs(const std::string& seed, testsupport::ByteMutator& mutator, int mutations) {
  std::vector<std::string> inputs;
  // The step 1 + length / 8 grows with the prefix: 0..8 by ones, then 10, 12, 14, 16, 18, 21, and
  // so on. Short prefixes, which cut headers, are dense; long ones are sparse.
  for (size_t length = 0; length < seed.size(); length += 1 + length / 8) inputs.push_back(seed.substr(0, length));
  for (int i = 0; i < mutations; ++i) inputs.push_back(mutator.Mutate(seed));
  return inputs;
}

// Reads everything there is, from the start and again from the middle.
void ReadThrough(platform::SampleSource& source) {
  int channels = 0, rate = 0;
  source.getFormat(channels, rate);
  // Only asserts that an opened source reports a usable format; the actual numbers are not
  // compared.
  ASSERT_GE(channels, 1);
  ASSERT_GE(rate, 1);
  std::vector<float> stereo(2 * 4096);
  size_t total = 0;
  // Stops at a zero read or after 2^20 frames, so a source that never reports its end cannot hang
  // the test.
  for (size_t got; (got = source.readStereo(stereo.data(), 4096)) > 0 && total < (size_t(1) << 20);) total += got;
  // A seek to half the claimed length exercises a second decode path on the same damaged data.
  source.seek(source.getLength() / 2);
  source.readStereo(stereo.data(), 4096);
}

TEST(SampleSourceFuzz, MutatedAndTruncatedBytesOpenOrFailCleanly) {
  // A fixed seed makes every run produce the same inputs.
  testsupport::ByteMutator mutator(20240612);
  int opened = 0;
  for (const std::string& seed : Seeds()) {
    // The undamaged seed must open, so any later failure comes from the damage alone.
    ASSERT_NE(nullptr, platform::SampleSource::OpenMemory(seed.data(), seed.size()));
    for (const std::string& input : Inputs(seed, mutator, 300)) {
      // Decodes from a heap copy of the input rather than from the string's own storage.
      const std::unique_ptr<char[]> bytes = testsupport::ExactCopy(input);
      platform::SampleSourcePtr source = platform::SampleSource::OpenMemory(bytes.get(), input.size());
      // Failing to open is an accepted outcome for damaged bytes.
      if (!source) continue;
      ++opened;
      ReadThrough(*source);
    }
  }
  EXPECT_GT(opened, 0) << "the mutations leave some files readable";
}

TEST(ModuleSourceFuzz, MutatedAndTruncatedModulesLoadOrFailCleanly) {
  testsupport::ByteMutator mutator(20261214);
  testsupport::ModSpec spec;
  spec.restart = 1;
  // Damaged module inputs and damaged extended-module inputs are fuzzed together in one list.
  std::vector<std::string> inputs = Inputs(testsupport::WriteMod(spec), mutator, 300);
  for (std::string& input : Inputs(testsupport::WriteXm(), mutator, 300)) inputs.push_back(std::move(input));
  int loaded = 0;
  std::vector<float> stereo(2 * 4096);
  for (const std::string& input : inputs) {
    const std::unique_ptr<char[]> bytes = testsupport::ExactCopy(input);
    const std::shared_ptr<platform::ModuleSource> source = platform::ModuleSource::Load(bytes.get(), input.size());
    if (!source) continue;
    ++loaded;
    // Some of the module, its loop, and a jump to its last place.
    for (int i = 0; i < 8 && source->readStereo(stereo.data(), 4096) > 0; ++i) {
    }
    source->LoopBack();
    source->readStereo(stereo.data(), 4096);
    // When Orders() is 0, last is -1; HasPosition guards the seek for that case and for a last
    // order without row 1.
    const int last = source->Orders() - 1;
    if (source->HasPosition(last, 1)) source->SeekRow(last, 1);
    source->readStereo(stereo.data(), 4096);
    source->seek(source->getLength() / 2);
    source->readStereo(stereo.data(), 4096);
  }
  EXPECT_GT(loaded, 0) << "the mutations leave some modules readable";
}

}  // namespace
