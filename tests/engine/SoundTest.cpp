// The engine's own sound operations on a loopback output: what they play is rendered and heard.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "AudioFiles.h"
#include "EngineFixture.h"
#include "LoopbackRender.h"
#include "ModuleFiles.h"
#include "TempFolder.h"

// The sanitizers' count of heap bytes in use; absent without them.
extern "C" __attribute__((weak)) size_t __sanitizer_get_current_allocated_bytes();

namespace {

using testsupport::RenderFed;
using testsupport::Rms;

// Exercises the engine's sound operations against an OpenAL loopback device that the fixture
// exposes as speakers. RenderFed pulls mixed frames from it and Rms measures one channel, so each
// check covers what is heard as well as what an operation returns. The tests cover sound switched
// off, sound with no output device, loading and its failure messages, the per-sample voice limit,
// pitch, pan and volume, streams that keep their fetched bytes, volume states, pause and stop, and
// slides timed by the fixture's clock. Test files are 16-bit mono or stereo sine WAVs written into
// the temp folder at kRate.
constexpr int kRate = 44100;
constexpr float kAmplitude = 0.5f;
// A sine of peak A has an RMS of A/√2, so 0.5 gives about 0.354: the level one channel reaches at
// volume 100.
const float kFull = kAmplitude / std::sqrt(2.0f);

class SoundTest : public EngineFixture {
 protected:
  // Writes a sine WAV file `frames` long into the program's folder; returns its bytes.
  std::string WriteWav(const std::string& name, size_t frames, int channels = 1) {
    const std::string path = TempPath(name);
    EXPECT_TRUE(testsupport::WriteAudio(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, channels, kRate,
                                        testsupport::Sine(frames, channels, 50, kAmplitude)));
    // The test gets the file's bytes back as well, so it can also load the same sound from memory.
    return testsupport::ReadBytes(path);
  }

  bool Logged(const std::string& line) const {
    const std::vector<std::string> lines = LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  bool LoggedStartingWith(const std::string& start) const {
    // rfind with position 0 matches only at the start, so this is a prefix test.
    for (const std::string& line : LogLines())
      if (line.rfind(start, 0) == 0) return true;
    return false;
  }

  // One side's level over a stretch of the mix, once gain changes have settled.
  float Heard(int channel) {
    // 8192 frames are rendered and only frames 2048 to 8192 are measured, which leaves the first
    // 2048 to settle. Each call also moves playback on by 8192 frames.
    const std::vector<float> heard = RenderFed(*speakers, 8192);
    return Rms(heard, channel, 2048, 8192);
  }

  // No output device until `*present` turns true.
  void WithoutOutputDevice(const bool* present = nullptr) {
    // Replaces only the sound back end. Its factory is called with the sample rate each time sound
    // starts, stores the device it returns (or null) in speakers, and returns null until *present
    // is true.
    vela->UseServices({nullptr, nullptr, nullptr, nullptr,
                       std::make_shared<platform::OpenAlSoundBackEnd>([this, present](int sampleRate) {
                         speakers = present && *present ? platform::OpenAlLoopbackDevice::Open(sampleRate) : nullptr;
                         return speakers;
                       })});
  }
};

// Every operation, with what it answers while sound is not loaded (none for those without one).
void ExpectEveryOperationAnswersNothing(VELA_Impl* vela) {
  // These bytes only look like the start of a WAV file; with a non-zero size they are read as
  // memory, not as a file name.
  const std::string bytes = "RIFF....WAVE";
  EXPECT_EQ(0u, vela->Sample_Load("click.wav", 0));
  EXPECT_EQ(0u, vela->Sample_Load(bytes.data(), uint32_t(bytes.size())));
  EXPECT_EQ(0u, vela->Sample_Play(1));
  EXPECT_EQ(0u, vela->Sample_PlayWithParams(1, 100, 0, 1.0f, false));
  EXPECT_EQ(0u, vela->Module_Load("song.mod", 0));
  EXPECT_EQ(0u, vela->Module_Play(1, true, 100, 0, 0));
  // Module and voice queries answer -1 (or -1.0f) for an unknown or unloaded handle.
  EXPECT_EQ(-1, vela->Module_GetAmplify(1));
  EXPECT_EQ(-1, vela->Module_GetLength(1));
  int order = 7, row = 7;
  // order and row are preset to 7; only the false result is checked.
  EXPECT_FALSE(vela->Module_GetPos(1, &order, &row));
  EXPECT_EQ(-1, vela->Module_GetInstrVolume(1, 0));
  EXPECT_EQ(-1, vela->Module_GetChannelVolume(1, 0));
  EXPECT_EQ(0u, vela->Stream_Open("music.ogg", 0));
  EXPECT_EQ(0u, vela->Stream_Start(1, true, 100));
  EXPECT_FALSE(vela->Voice_IsPlaying(1));
  EXPECT_EQ(-1.0f, vela->Voice_GetLength(1));
  EXPECT_EQ(-1.0f, vela->Voice_GetPos(1));
  EXPECT_FALSE(vela->Voice_IsSliding(1));
  vela->Sample_Unload(1);
  vela->Module_Unload(1);
  vela->Module_SetAmplify(1, 50);
  vela->Module_SetPos(1, 0, 0);
  vela->Module_SetInstrVolume(1, 0, 50);
  vela->Module_SetChannelVolume(1, 0, 50);
  vela->Stream_Close(1);
  vela->Voice_SetPan(1, 50);
  vela->Voice_SetVolume(1, 50);
  vela->Voice_SetPitch(1, 2.0f);
  vela->Voice_Pause(1);
  vela->Voice_Resume(1);
  vela->Voice_Stop(1);
  vela->Voice_SetPos(1, 1.0f);
  vela->Voice_Slide(1, 1.0f, 0, 0, -1.0f);
  vela->Audio_PauseAll();
  vela->Audio_ResumeAll();
  vela->Audio_StopAll();
}

TEST_F(SoundTest, SwitchedOffOrNotStartedItTouchesNothingAndAnswersNothing) {
  vela->State_SetText(velaText_LogFile, "test.log");
  ExpectEveryOperationAnswersNothing(vela);

  vela->State_SetBool(velaBool_Sound, false);
  Initiate();
  // Sound is off, so the back end was never asked for a device.
  EXPECT_EQ(nullptr, speakers) << "no output was opened";
  ExpectEveryOperationAnswersNothing(vela);
  EXPECT_FALSE(LoggedStartingWith("Sound Device"));
  // No file was fetched in the off state, so no failure line was logged either.
  EXPECT_FALSE(LoggedStartingWith("Can't")) << "no file was fetched, nothing failed";
}

TEST_F(SoundTest, WithoutAnOutputDeviceLoadsGiveHandleOneAndTheRestIsHarmless) {
  WithoutOutputDevice();
  Initiate();
  EXPECT_TRUE(Logged("BASS Init failed, using no sound"));
  EXPECT_FALSE(LoggedStartingWith("Sound Device"));

  // With no output, sample and stream loads return handle 1 without fetching, which is why a
  // missing file logs nothing.
  EXPECT_EQ(1u, vela->Sample_Load("missing.wav", 0));
  EXPECT_EQ(1u, vela->Stream_Open("missing.ogg", 0));
  EXPECT_FALSE(LoggedStartingWith("Can't load resource")) << "nothing is fetched for no sound";
  EXPECT_EQ(0u, vela->Sample_Play(1));
  vela->Stream_Start(1, true, 100);
  EXPECT_FALSE(vela->Voice_IsPlaying(1));
  EXPECT_EQ(-1.0f, vela->Voice_GetLength(1));
  vela->Stream_Close(1);
  vela->Sample_Unload(1);

  // A module is read all the same: its own facts answer, it only never sounds.
  const std::string song = testsupport::WriteMod({});
  const velaModule music = vela->Module_Load(song.data(), uint32_t(song.size()));
  // A real module handle is neither 0 (failure) nor 1 (the no-sound handle).
  EXPECT_NE(0u, music);
  EXPECT_NE(1u, music);
  EXPECT_EQ(2, vela->Module_GetLength(music));
  vela->Module_SetAmplify(music, 70);
  EXPECT_EQ(70, vela->Module_GetAmplify(music));
  // Play returns the module's own handle and stores order 1, row 2 as its position, even though
  // nothing sounds.
  EXPECT_EQ(music, vela->Module_Play(music, true, 100, 1, 2));
  EXPECT_FALSE(vela->Voice_IsPlaying(music));
  int order = 0, row = 0;
  EXPECT_TRUE(vela->Module_GetPos(music, &order, &row));
  EXPECT_EQ(1, order);
  EXPECT_EQ(2, row);
  vela->Module_Unload(music);
  EXPECT_EQ(-1, vela->Module_GetLength(music));
  const std::string junk = "a module";
  EXPECT_EQ(0u, vela->Module_Load(junk.data(), uint32_t(junk.size())));
  // Unlike the no-sound sample and stream loads, a module is parsed, so junk bytes fail and set
  // the last error.
  EXPECT_STREQ("Can't load music", vela->System_GetLastError());

  int frames = 0;
  // The frame function returns true on the third frame, which ends System_Start.
  OnFrame([&] { return ++frames == 3; });
  EXPECT_TRUE(vela->System_Start()) << "the engine runs on";
  EXPECT_EQ(3, frames);
}

TEST_F(SoundTest, AHandleOfTheNoSoundModeNeverNamesARealSample) {
  bool present = false;
  WithoutOutputDevice(&present);
  WriteWav("hum.wav", kRate);
  Initiate();
  const velaSample stale = vela->Sample_Load("hum.wav", 0);
  EXPECT_EQ(1u, stale);

  // Sound restarts, now with an output.
  present = true;
  // Turning sound off and on again restarts it, and this time the factory returns a device.
  vela->State_SetBool(velaBool_Sound, false);
  vela->State_SetBool(velaBool_Sound, true);
  ASSERT_NE(nullptr, speakers);
  const velaSample sample = vela->Sample_Load("hum.wav", 0);
  EXPECT_NE(0u, sample);
  // The real sample must not reuse handle 1; otherwise unloading the stale handle below would free
  // it.
  EXPECT_NE(stale, sample);
  vela->Sample_Unload(stale);
  const velaVoice voice = vela->Sample_Play(sample);
  EXPECT_NE(1u, voice);
  EXPECT_TRUE(vela->Voice_IsPlaying(voice)) << "freeing the stale handle freed nothing real";
}

TEST_F(SoundTest, AWavFileLoadsPlaysReportsPlayingAndStops) {
  const std::string bytes = WriteWav("click.wav", kRate / 2);
  Initiate();
  ASSERT_NE(nullptr, speakers);
  struct Case {
    const char* how;
    const void* data;
    uint32_t size;
  };
  // The name differs in case, and size 0 means it is a name; the second case passes the same
  // file's bytes with their size.
  for (const Case& c : {Case{"by name", "CLICK.WAV", 0}, Case{"from memory", bytes.data(), uint32_t(bytes.size())}}) {
    SCOPED_TRACE(c.how);
    const velaSample sample = vela->Sample_Load(c.data, c.size);
    ASSERT_NE(0u, sample);
    const velaVoice voice = vela->Sample_Play(sample);
    ASSERT_NE(0u, voice);
    EXPECT_TRUE(vela->Voice_IsPlaying(voice));
    // kRate / 2 frames at kRate is 0.5 seconds.
    EXPECT_FLOAT_EQ(0.5f, vela->Voice_GetLength(voice));
    EXPECT_NEAR(kFull, Heard(0), 0.01f);
    // Heard rendered 8192 frames, so the position has moved about 8192 / 44100 ≈ 0.186 s.
    EXPECT_NEAR(8192.0f / kRate, vela->Voice_GetPos(voice), 0.001f);

    vela->Voice_Stop(voice);
    EXPECT_FALSE(vela->Voice_IsPlaying(voice));
    EXPECT_EQ(0.0f, Heard(0));

    const velaVoice again = vela->Sample_Play(sample);
    // 22050 + 1024 frames runs past the half-second sound, so the voice reaches its end.
    RenderFed(*speakers, kRate / 2 + 1024);
    EXPECT_FALSE(vela->Voice_IsPlaying(again)) << "played to its end";
    vela->Sample_Unload(sample);
    // After the unload the voice handle is unknown, so the length query answers -1.
    EXPECT_EQ(-1.0f, vela->Voice_GetLength(again)) << "unloading frees its voices";
  }
}

TEST_F(SoundTest, AFifthPlayOfOneSampleTakesOverTheOldestVoice) {
  WriteWav("hum.wav", kRate);
  Initiate();
  const velaSample sample = vela->Sample_Load("hum.wav", 0);
  velaVoice voices[5];
  // Five plays with nothing rendered in between; the check below shows that the fifth one replaced
  // the first.
  for (velaVoice& voice : voices) voice = vela->Sample_PlayWithParams(sample, 100, 0, 1.0f, true);
  EXPECT_FALSE(vela->Voice_IsPlaying(voices[0]));
  EXPECT_EQ(-1.0f, vela->Voice_GetLength(voices[0])) << "the oldest voice is gone";
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(vela->Voice_IsPlaying(voices[i])) << i;
}

TEST_F(SoundTest, PitchesAreFactorsOfTheSoundsOwnFrequency) {
  WriteWav("tone.wav", 4 * kRate);
  Initiate();
  const velaSample sample = vela->Sample_Load("tone.wav", 0);
  // Volume 50, pan 100, pitch 2.0.
  const velaVoice voice = vela->Sample_PlayWithParams(sample, 50, 100, 2.0f, false);
  EXPECT_NEAR(0.0f, Heard(0), 0.01f);
  // Pan 100 puts everything on channel 1, and volume 50 halves its level.
  EXPECT_NEAR(0.5f * kFull, Heard(1), 0.01f) << "half volume, all right";
  // Two Heard calls rendered 2 * 8192 frames at double speed: 2 * 2 * 8192 / 44100 ≈ 0.743 s.
  EXPECT_NEAR(2 * 2 * 8192.0f / kRate, vela->Voice_GetPos(voice), 0.005f) << "twice as fast";

  vela->Voice_SetPitch(voice, 0.5f);
  // Setting 0.5 twice still gives half speed; the factor applies to the sound's own frequency, not
  // to the current pitch.
  vela->Voice_SetPitch(voice, 0.5f);
  float from = vela->Voice_GetPos(voice);
  RenderFed(*speakers, 8192);
  // 8192 frames at half speed moves the position about 0.093 s.
  EXPECT_NEAR(from + 0.5f * 8192 / kRate, vela->Voice_GetPos(voice), 0.005f) << "half the sound's own speed, however often set";

  // The position is given in seconds: 3 s into the 4 s tone.
  vela->Voice_SetPos(voice, 3.0f);
  EXPECT_NEAR(3.0f, vela->Voice_GetPos(voice), 0.001f);
  vela->Voice_SetVolume(voice, 100);
  vela->Voice_SetPan(voice, -100);
  EXPECT_NEAR(kFull, Heard(0), 0.01f);
  EXPECT_NEAR(0.0f, Heard(1), 0.01f);
}

TEST_F(SoundTest, AStreamKeepsItsFetchedFileUntilItCloses) {
  // The weak symbol is null when no sanitizer is linked, and the test is then skipped.
  if (!__sanitizer_get_current_allocated_bytes) GTEST_SKIP() << "counts the heap through the sanitizer";
  const size_t fileSize = WriteWav("music.wav", 30 * kRate, 2).size();
  WriteWav("ambience.wav", 3 * kRate);
  Initiate();
  const velaStream stream = vela->Stream_Open("music.wav", 0);
  ASSERT_NE(0u, stream);
  // The file is deleted after opening, so playback can only come from the copy the stream fetched.
  std::remove(TempPath("music.wav").c_str());
  // Stream_Start returns the stream handle, which the Voice_ calls also accept.
  EXPECT_EQ(stream, vela->Stream_Start(stream, false, 100));
  EXPECT_TRUE(vela->Voice_IsPlaying(stream));
  EXPECT_NEAR(kFull, Heard(1), 0.01f) << "decoded from the fetched copy";
  EXPECT_FLOAT_EQ(30.0f, vela->Voice_GetLength(stream));

  // Closed while its refills run: the stream goes, then its buffer.
  const size_t held = __sanitizer_get_current_allocated_bytes();
  vela->Stream_Close(stream);
  // The heap must shrink by at least the fetched file's size when the stream closes.
  EXPECT_GE(held - __sanitizer_get_current_allocated_bytes(), fileSize) << "the fetched file was given back";
  EXPECT_FALSE(vela->Voice_IsPlaying(stream));
  EXPECT_EQ(-1.0f, vela->Voice_GetLength(stream));
  EXPECT_EQ(0.0f, Heard(1));

  // Still open when sound shuts down: its buffer is given back then (the leak check sees it).
  const velaStream open = vela->Stream_Open("ambience.wav", 0);
  vela->Stream_Start(open, true, 100);
  RenderFed(*speakers, 8192);
  // Finish runs with this stream still playing and must give back its buffer.
  vela->System_Finish();
  EXPECT_FALSE(vela->Voice_IsPlaying(open));
}

TEST_F(SoundTest, BadOrMissingFilesFailWithTheirMessagesAndAreGivenBack) {
  const std::string junk = "this is no sound at all, only words in a file";
  testsupport::WriteBytes(TempPath("junk.wav"), junk);
  // The FLAC header claims 2^32 frames, far more than decoding it into memory allows.
  ASSERT_TRUE(testsupport::WriteFlacClaiming(TempPath("hours.flac"), uint64_t(1) << 32));
  std::string module(1084, '\0');
  // Apart from the "M.K." tag at offset 1080, the header is all zeros and no pattern data follows,
  // so both module loads fail.
  module.replace(1080, 4, "M.K.");
  testsupport::WriteBytes(TempPath("song.mod"), module);
  Initiate();
  struct Case {
    const char* what;
    std::function<uint32_t()> load;
    const char* message;  // null: none
  };
  const Case cases[] = {
      {"undecodable sample", [&] { return vela->Sample_Load("junk.wav", 0); }, nullptr},
      {"missing sample", [&] { return vela->Sample_Load("missing.wav", 0); }, "Can't load resource: missing.wav"},
      {"sample claiming 27 hours", [&] { return vela->Sample_Load("hours.flac", 0); },
       "Can't create sound effect: Not enough memory"},
      {"undecodable stream", [&] { return vela->Stream_Open("junk.wav", 0); }, "Can't load stream"},
      {"undecodable stream bytes", [&] { return vela->Stream_Open(junk.data(), uint32_t(junk.size())); },
       "Can't load stream"},
      {"missing stream", [&] { return vela->Stream_Open("missing.ogg", 0); }, "Can't load resource: missing.ogg"},
      {"module without patterns", [&] { return vela->Module_Load("song.mod", 0); }, "Can't load music"},
      {"module bytes without patterns", [&] { return vela->Module_Load(module.data(), uint32_t(module.size())); },
       "Can't load music"},
      {"missing module", [&] { return vela->Module_Load("missing.xm", 0); }, "Can't load resource: missing.xm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Recording the count first makes lines[before] the first line this load adds.
    const size_t before = LogLines().size();
    EXPECT_EQ(0u, c.load());
    const std::vector<std::string> lines = LogLines();
    if (!c.message) {
      // An undecodable sample fails without logging anything.
      EXPECT_EQ(before, lines.size()) << "no message";
      continue;
    }
    ASSERT_LT(before, lines.size());
    EXPECT_EQ(c.message, lines[before]);
    EXPECT_STREQ(c.message, vela->System_GetLastError());
  }
  // None of the failed module loads left anything behind at handle 1.
  EXPECT_EQ(-1, vela->Module_GetLength(1));
}

TEST_F(SoundTest, VolumeStatesApplyAtStartAndAtOnceWhileSoundRuns) {
  WriteWav("hum.wav", kRate);
  const std::string music = WriteWav("music.wav", 4 * kRate);
  // Set before Initiate, the level applies from the start: 25% of full.
  vela->State_SetInt(velaInt_EffectVolume, 25);
  Initiate();
  const velaVoice voice = vela->Sample_PlayWithParams(vela->Sample_Load("hum.wav", 0), 100, 0, 1.0f, true);
  EXPECT_NEAR(0.25f * kFull, Heard(0), 0.01f);
  // A change while sound runs applies at once, with no replay.
  vela->State_SetInt(velaInt_EffectVolume, 50);
  EXPECT_NEAR(0.5f * kFull, Heard(0), 0.01f);

  const velaStream stream = vela->Stream_Open(music.data(), uint32_t(music.size()));
  vela->Stream_Start(stream, true, 100);
  vela->State_SetInt(velaInt_StreamVolume, 0);
  vela->State_SetInt(velaInt_MusicVolume, 10);
  // Channel 0 holds only the sample at 50%, so the stream at volume 0 adds nothing.
  EXPECT_NEAR(0.5f * kFull, Heard(0), 0.01f) << "the stream is silent, the sample plays on";
  EXPECT_TRUE(vela->Voice_IsPlaying(voice));
  EXPECT_EQ(10, vela->State_GetInt(velaInt_MusicVolume));

  vela->State_SetInt(velaInt_SampleRate, 22050);
  // The new rate is refused while sound is loaded, and the old rate is still reported.
  EXPECT_EQ(44100, vela->State_GetInt(velaInt_SampleRate)) << "fixed while sound is loaded";
  // The stream plays from the test's bytes: it goes before they do.
  vela->Stream_Close(stream);
}

TEST_F(SoundTest, TheSoundStateStopsAndStartsItWhileTheWindowExists) {
  WriteWav("hum.wav", kRate);
  Initiate();
  const velaSample sample = vela->Sample_Load("hum.wav", 0);
  const velaVoice voice = vela->Sample_Play(sample);

  vela->State_SetBool(velaBool_Sound, false);
  // Switching sound off stops voices, and a loaded sample no longer plays.
  EXPECT_FALSE(vela->Voice_IsPlaying(voice));
  EXPECT_EQ(0u, vela->Sample_Play(sample));
  // This rate is accepted while sound is off; the next start uses it and logs it.
  vela->State_SetInt(velaInt_SampleRate, 22050);

  vela->State_SetBool(velaBool_Sound, true);
  EXPECT_TRUE(Logged("Sample rate: 22050"));
  ASSERT_NE(nullptr, speakers);
  // Restarting dropped everything loaded before, so the old sample handle plays nothing.
  EXPECT_EQ(0u, vela->Sample_Play(sample)) << "what was loaded before is gone";
  EXPECT_NE(0u, vela->Sample_Play(vela->Sample_Load("hum.wav", 0)));

  vela->System_Finish();
  // After System_Finish, loads fail even though the sound state was never switched off.
  EXPECT_EQ(0u, vela->Sample_Load("hum.wav", 0)) << "finishing stops sound";
}

TEST_F(SoundTest, PauseResumeAndStopReachEveryVoice) {
  const std::string music = WriteWav("music.wav", 4 * kRate);
  WriteWav("hum.wav", kRate);
  Initiate();
  const velaVoice voice = vela->Sample_PlayWithParams(vela->Sample_Load("hum.wav", 0), 100, 0, 1.0f, true);
  const velaStream stream = vela->Stream_Open(music.data(), uint32_t(music.size()));
  // The stream plays once, without looping, from bytes the test still holds.
  vela->Stream_Start(stream, false, 100);

  vela->Audio_PauseAll();
  EXPECT_FALSE(vela->Voice_IsPlaying(voice));
  EXPECT_FALSE(vela->Voice_IsPlaying(stream));
  EXPECT_EQ(0.0f, Heard(0));
  vela->Audio_ResumeAll();
  EXPECT_TRUE(vela->Voice_IsPlaying(voice));
  EXPECT_TRUE(vela->Voice_IsPlaying(stream));

  vela->Voice_Pause(stream);
  const float paused = vela->Voice_GetPos(stream);
  // With the stream paused, channel 0 carries only the sample at full level.
  EXPECT_NEAR(kFull, Heard(0), 0.01f) << "the sample alone";
  vela->Voice_Resume(stream);
  // Resume continues from the paused position instead of restarting.
  EXPECT_FLOAT_EQ(paused, vela->Voice_GetPos(stream)) << "resumed without restarting";

  vela->Audio_StopAll();
  EXPECT_FALSE(vela->Voice_IsPlaying(voice));
  EXPECT_FALSE(vela->Voice_IsPlaying(stream));
  vela->Voice_Resume(voice);
  // StopAll stops the voices but not the output, so resuming a voice plays it again.
  EXPECT_TRUE(vela->Voice_IsPlaying(voice)) << "the output runs on";
  vela->Stream_Close(stream);
}

TEST_F(SoundTest, SlidesMoveOnWithTheMainLoop) {
  WriteWav("hum.wav", 4 * kRate);
  Initiate();
  const velaVoice voice = vela->Sample_PlayWithParams(vela->Sample_Load("hum.wav", 0), 100, 0, 1.0f, true);
  // A slide to volume 0 and pan 100 over 0.1 s; pitch -1 leaves the pitch as it is.
  vela->Voice_Slide(voice, 0.1f, 0, 100, -1.0f);
  std::vector<bool> sliding;
  OnFrame([&] {
    // The first frame comes 1 ms after the start, each later one 40 ms after the one before.
    sliding.push_back(vela->Voice_IsSliding(voice));
    clock->Advance(40);
    return sliding.size() == 5;
  });
  ASSERT_TRUE(vela->System_Start());
  // Checks fall at 1, 41, 81, 121 and 161 ms; the 100 ms slide is still running at the first three
  // and over at the last two.
  EXPECT_EQ((std::vector<bool>{true, true, true, false, false}), sliding);
  // Volume 0 at pan 100 leaves channel 1 silent.
  EXPECT_NEAR(0.0f, Heard(1), 1e-4f);
  const float from = vela->Voice_GetPos(voice);
  RenderFed(*speakers, 8192);
  EXPECT_NEAR(from + 8192.0f / kRate, vela->Voice_GetPos(voice), 0.005f) << "pitch -1 kept the frequency";

  // A negative time applies volume 100, pan 0 and pitch 2.0 at once; centred, channel 1 still gets
  // the full level.
  vela->Voice_Slide(voice, -5.0f, 100, 0, 2.0f);
  EXPECT_FALSE(vela->Voice_IsSliding(voice)) << "no time: there at once";
  EXPECT_NEAR(kFull, Heard(1), 0.01f);
}

}  // namespace
