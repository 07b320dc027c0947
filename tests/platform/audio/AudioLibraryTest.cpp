// The entry points on the system's default device, and their answers to null.
#include "platform/audio/AudioLibrary.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "TempFolder.h"

// environ is copied so the child inherits this process's environment.
extern char** environ;

namespace {

// The child sees this variable and takes the other branch of the same test.
constexpr char kChildMark[] = "VELA_AUDIO_NO_OUTPUT_CHILD";

TEST(AdrOpenDevice, GivesNullWithoutAnOutput) {
  // In the child no driver is available, so opening must give null.
  if (std::getenv(kChildMark)) {
    EXPECT_EQ(nullptr, platform::AdrOpenDevice("global=false"));
    return;
  }
  // OpenAL reads its driver list once per process: ask a fresh one that has no driver at all.
  std::vector<std::string> env;
  // Any existing ALSOFT_DRIVERS is dropped so the child sees only "none".
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("ALSOFT_DRIVERS=", 0) != 0) env.push_back(*e);
  env.push_back("ALSOFT_DRIVERS=none");
  env.push_back(std::string(kChildMark) + "=1");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // /proc/self/exe runs this same test binary again, filtered to this one test.
  std::string self = "/proc/self/exe";
  std::string filter = "--gtest_filter=AdrOpenDevice.GivesNullWithoutAnOutput";
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(0, posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()));
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  // gtest exits with a non-zero status when a test fails, so status 0 means the child's
  // expectation held.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child saw a device, or failed";
}

TEST(AdrOpenDevice, RepeatedOpensShareOneDevice) {
  platform::AudioDevicePtr first = platform::AdrOpenDevice("global=false");
  if (!first) GTEST_SKIP() << "no audio output here (CI sets ALSOFT_DRIVERS=null for one)";
  platform::AudioDevicePtr second = platform::AdrOpenDevice();
  // The second open, with default arguments, returns the same device as the first.
  EXPECT_EQ(first, second);

  testsupport::TempFolder folder;
  const std::string path = folder / "tone.ogg";
  ASSERT_TRUE(testsupport::WriteAudio(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100,
                                      testsupport::Sine(44100, 2, 100, 0.5f)));
  // Two users of the one device, each with its own sounds.
  platform::OutputStreamPtr music = platform::AdrOpenSound(first, platform::AdrOpenSampleSource(path.c_str()), true);
  // Music streams and the effect loads whole, so both kinds share the one device.
  platform::OutputStreamPtr effect = platform::AdrOpenSound(second, platform::AdrOpenSampleSource(path.c_str()), false);
  ASSERT_NE(nullptr, music);
  ASSERT_NE(nullptr, effect);
  music->play();
  effect->play();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(effect->isPlaying());
  effect->setVolume(0.0f);
  music->stop();
  EXPECT_FALSE(music->isPlaying());
}

TEST(AdrOpenSound, NullInGivesNullOut) {
  platform::AudioDevicePtr device = platform::AdrOpenDevice();
  // A null source gives a null sound, with or without a device.
  EXPECT_EQ(nullptr, platform::AdrOpenSound(device, nullptr, true));
  EXPECT_EQ(nullptr, platform::AdrOpenSound(nullptr, nullptr, false));
  testsupport::TempFolder folder;
  const std::string path = folder / "tone.wav";
  ASSERT_TRUE(testsupport::WriteAudio(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100,
                                      testsupport::Sine(100, 1, 100, 0.5f)));
  // A valid source still gives null when there is no device.
  EXPECT_EQ(nullptr, platform::AdrOpenSound(nullptr, platform::AdrOpenSampleSource(path.c_str()), false));
}

}  // namespace
