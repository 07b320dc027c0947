// Tracker modules through the engine's sound operations, heard on a loopback output: modules the
// test writes itself, so every level and place is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "EngineFixture.h"
#include "FileBytes.h"
#include "LoopbackRender.h"
#include "ModuleFiles.h"

// The sanitizers' count of heap bytes mapped; absent without them.
extern "C" __attribute__((weak)) size_t __sanitizer_get_heap_size();

namespace {

using testsupport::RenderFed;
using testsupport::Rms;

// The test module: two orders of eight rows at three ticks of 20 ms each.
constexpr float kLength = 0.96f;
// Frames per second of the loopback output, used to turn seconds into frames: 0.6 s is 44100 * 6 /
// 10 = 26460 frames.
constexpr int kRate = 44100;

// Each helper drives the engine's `vela` object and hears the result through `speakers`, so a test
// sets volumes or positions and then measures what comes out.
class ModuleTest : public EngineFixture {
 protected:
  // Loads from memory the module that `WriteMod` builds from `spec`. It returns the handle even
  // when it is 0 (after a failed expectation that prints the engine's last error), so callers can
  // still `ASSERT` on it.
  velaModule Load(const testsupport::ModSpec& spec = {}) {
    const std::string bytes = testsupport::WriteMod(spec);
    const velaModule music = vela->Module_Load(bytes.data(), uint32_t(bytes.size()));
    EXPECT_NE(0u, music) << vela->System_GetLastError();
    return music;
  }

  // Both sides' mean square over a stretch of the mix, once gain changes have settled.
  float Power() {
    const std::vector<float> heard = RenderFed(*speakers, 8192);
    // The two side levels are squared and summed, so power goes with amplitude squared: a volume
    // of 50 is expected to give a quarter of the power, not a half.
    const float left = Rms(heard, 0, 2048, 8192);
    const float right = Rms(heard, 1, 2048, 8192);
    return left * left + right * right;
  }

  // Plays from the start with what was set so far, and hears it.
  float PowerFromStart(velaModule music) {
    // The arguments are: loop, volume 100, order 0, row 0. Later tests confirm the last two, where
    // playing at order 1, row 0 reads back as (1, 0).
    vela->Module_Play(music, true, 100, 0, 0);
    return Power();
  }

  std::pair<int, int> Position(velaModule music) {
    // Stays at {-1, -1} when `Module_GetPos` fails, which also fails the expectation.
    std::pair<int, int> at{-1, -1};
    EXPECT_TRUE(vela->Module_GetPos(music, &at.first, &at.second));
    return at;
  }
};

TEST_F(ModuleTest, AModuleLoadsByNameOrFromMemoryAndPlays) {
  testsupport::WriteBytes(TempPath("song.mod"), testsupport::WriteMod({}));
  Initiate();
  // The first handle comes from a name with size 0, spelled in capitals while the file on disk is
  // lower case. Both handles go through the same checks and are both unloaded by the end.
  for (const velaModule music : {vela->Module_Load("SONG.MOD", 0), Load()}) {
    ASSERT_NE(0u, music);
    EXPECT_NE(1u, music);
    EXPECT_EQ(2, vela->Module_GetLength(music)) << "orders";
    // 2 orders * 8 rows * 3 ticks * 0.02 s = 0.96 s.
    EXPECT_NEAR(kLength, vela->Voice_GetLength(music), 0.001f) << "the computed duration";
    // A freshly loaded module starts at amplify 50.
    EXPECT_EQ(50, vela->Module_GetAmplify(music));
    EXPECT_FALSE(vela->Voice_IsPlaying(music));

    EXPECT_EQ(music, vela->Module_Play(music, true, 100, 0, 0));
    EXPECT_TRUE(vela->Voice_IsPlaying(music));
    EXPECT_GT(Power(), 0.01f);
    vela->Module_Unload(music);
    EXPECT_EQ(-1, vela->Module_GetLength(music)) << "the old handle finds nothing";
    EXPECT_FALSE(vela->Voice_IsPlaying(music));
    // Playing an unloaded handle returns 0 instead of a handle.
    EXPECT_EQ(0u, vela->Module_Play(music, true, 100, 0, 0));
  }
  // Both modules are unloaded by now, so the mix is silent.
  EXPECT_EQ(0.0f, Power());
}

TEST_F(ModuleTest, PositionsAreWhatIsHeardAndAJumpIsHeardAtOnce) {
  Initiate();
  const velaModule music = Load();
  EXPECT_EQ(std::make_pair(0, 0), Position(music)) << "where it starts";
  vela->Module_Play(music, true, 100, -1, -1);
  // Each order lasts 8 * 3 * 0.02 = 0.48 s, so 0.6 s in lies 0.12 s into order 1.
  RenderFed(*speakers, kRate * 6 / 10);
  EXPECT_EQ(1, Position(music).first) << "0.6 s in";

  vela->Module_SetPos(music, 0, 0);
  RenderFed(*speakers, 2048);
  EXPECT_EQ(std::make_pair(0, 0), Position(music)) << "the queued sound was dropped";
  // 2048 frames is about 0.046 s, which is less than one 0.06 s row, so the position is still row
  // 0. The voice's seconds count from the jump, not from the earlier play.
  EXPECT_NEAR(2048.0f / kRate, vela->Voice_GetPos(music), 0.01f);
  vela->Module_SetPos(music, 1, 3);
  RenderFed(*speakers, 2048);
  EXPECT_EQ(std::make_pair(1, 3), Position(music));
  EXPECT_EQ(0.0f, Power()) << "no note rings on past a jump, and order 1 starts none";

  // The module has only orders 0 and 1, and row 64 is past the rows an order holds. Negative
  // orders are refused, so each of these leaves order 1 in place.
  for (const auto& outside : {std::make_pair(2, 0), std::make_pair(0, 64), std::make_pair(-1, 0)}) {
    vela->Module_SetPos(music, outside.first, outside.second);
    EXPECT_EQ(1, Position(music).first) << "ignored";
  }

  // Play with -1 keeps the order or row heard and goes on from there, never from the start.
  vela->Module_SetPos(music, 1, 5);
  vela->Module_Play(music, true, 100, 0, -1);
  RenderFed(*speakers, 1024);
  // The order 0 passed to `Module_Play` is taken, while row -1 keeps the 5 set just before it.
  EXPECT_EQ(std::make_pair(0, 5), Position(music));
  // 0.5 s falls in order 1, because order 1 spans 0.48 to 0.96 s.
  vela->Voice_SetPos(music, 0.5f);
  RenderFed(*speakers, 1024);
  EXPECT_EQ(std::make_pair(1, 0), Position(music)) << "seconds land on the start of their order";
}

TEST_F(ModuleTest, ChannelInstrumentAmplifyAndMusicVolumesScaleTheLevel) {
  Initiate();
  const velaModule music = Load();
  const float all = PowerFromStart(music);
  ASSERT_GT(all, 0.01f);

  // Four notes of different pitch: their powers add up.
  vela->Module_SetChannelVolume(music, 3, 0);
  EXPECT_EQ(0, vela->Module_GetChannelVolume(music, 3));
  const float withoutLast = PowerFromStart(music);
  for (int channel = 0; channel < 3; ++channel) vela->Module_SetChannelVolume(music, channel, 0);
  vela->Module_SetChannelVolume(music, 3, 100);
  const float lastAlone = PowerFromStart(music);
  EXPECT_GT(lastAlone, 0.1f * all);
  // With four notes of different pitch, the powers add: total minus channel 3 alone should match
  // the mix without channel 3, within 10% of the total.
  EXPECT_NEAR(all - lastAlone, withoutLast, 0.1f * all) << "channel 3 took its share with it";
  for (int channel = 0; channel < 4; ++channel) vela->Module_SetChannelVolume(music, channel, 100);
  // Channels run 0 to 3, so 4 and -1 read back as -1, and setting channel 4 must leave the others
  // unchanged.
  EXPECT_EQ(-1, vela->Module_GetChannelVolume(music, 4));
  vela->Module_SetChannelVolume(music, 4, 0);
  EXPECT_EQ(-1, vela->Module_GetChannelVolume(music, -1));

  // Instrument 1 plays channels 2 and 3; instrument 0 the others.
  vela->Module_SetInstrVolume(music, 0, 0);
  EXPECT_EQ(0, vela->Module_GetInstrVolume(music, 0));
  EXPECT_EQ(100, vela->Module_GetInstrVolume(music, 1));
  const float secondAlone = PowerFromStart(music);
  vela->Module_SetInstrVolume(music, 0, 100);
  vela->Module_SetInstrVolume(music, 1, 0);
  const float firstAlone = PowerFromStart(music);
  EXPECT_GT(secondAlone, 0.1f * all);
  // Instrument 0 silenced leaves instrument 1 alone and the reverse; the two parts should sum to
  // the full power.
  EXPECT_NEAR(all, firstAlone + secondAlone, 0.1f * all) << "each instrument silenced alone";
  vela->Module_SetInstrVolume(music, 1, 100);
  // Instrument 31 reads as -1, since the module does not hold it.
  EXPECT_EQ(-1, vela->Module_GetInstrVolume(music, 31));

  // Amplify: louder the higher, 50 the module's own level.
  float previous = 0.0f;
  for (int amplify : {0, 25, 50, 75, 100}) {
    vela->Module_SetAmplify(music, amplify);
    EXPECT_EQ(amplify, vela->Module_GetAmplify(music));
    const float power = PowerFromStart(music);
    if (amplify == 0) {
      EXPECT_EQ(0.0f, power);
    } else {
      // Each step of 25 must raise the power by more than half again over the previous step.
      // Amplify 0 must be exact silence, and 50 must match the level first heard.
      EXPECT_GT(power, 1.5f * previous) << amplify;
    }
    if (amplify == 50) {
      EXPECT_NEAR(all, power, 0.01f * all);
    }
    previous = power;
  }
  vela->Module_SetAmplify(music, 50);

  // The music volume halves the level at once.
  PowerFromStart(music);
  vela->State_SetInt(velaInt_MusicVolume, 50);
  // The change takes effect without replaying: a volume of 50 halves the amplitude, so the power
  // drops to a quarter.
  EXPECT_NEAR(0.25f * all, Power(), 0.02f * all);
  vela->State_SetInt(velaInt_EffectVolume, 0);
  vela->State_SetInt(velaInt_StreamVolume, 0);
  EXPECT_NEAR(0.25f * all, Power(), 0.02f * all) << "modules follow the music volume alone";
  // The voice volume multiplies in as well: 0.5 * 0.5 of the amplitude gives 0.0625 of the power.
  vela->Voice_SetVolume(music, 50);
  EXPECT_NEAR(0.0625f * all, Power(), 0.01f * all) << "times the voice's own";
}

TEST_F(ModuleTest, TheMusicVolumeAppliesFromTheStart) {
  // The volume is set before `Initiate`; raising it back to 100 should give four times the power.
  vela->State_SetInt(velaInt_MusicVolume, 50);
  Initiate();
  const float half = PowerFromStart(Load());
  vela->State_SetInt(velaInt_MusicVolume, 100);
  EXPECT_NEAR(4.0f * half, Power(), 0.1f * half);
}

TEST_F(ModuleTest, LoopingPlaysOnFromTheRestartPositionElseItEnds) {
  Initiate();
  const velaModule music = Load();
  vela->Module_Play(music, true, 100, 0, 0);
  // 1.3 * 0.96 s is about 1.25 s, or about 55000 frames. A looping module is then about 0.29 s
  // into its second pass, which is still order 0.
  RenderFed(*speakers, size_t(1.3f * kLength * kRate));
  EXPECT_TRUE(vela->Voice_IsPlaying(music));
  EXPECT_EQ(0, Position(music).first) << "round again";
  EXPECT_GT(Power(), 0.01f);

  vela->Module_Play(music, false, 100, 0, 0);
  RenderFed(*speakers, size_t(1.3f * kLength * kRate));
  EXPECT_FALSE(vela->Voice_IsPlaying(music)) << "ended at the module's end";
  int order = -1, row = -1;
  // Once the module has ended, `Module_GetPos` returns false.
  EXPECT_FALSE(vela->Module_GetPos(music, &order, &row)) << "nothing is heard";
  EXPECT_EQ(0.0f, Power());

  vela->Module_Play(music, false, 100, 1, 0);
  EXPECT_TRUE(vela->Voice_IsPlaying(music)) << "an ended module plays again where it is told";
  EXPECT_EQ(std::make_pair(1, 0), Position(music));
}

TEST_F(ModuleTest, PauseResumeStopAndPitchReachTheModulesVoice) {
  Initiate();
  const velaModule music = Load();
  vela->Module_Play(music, true, 100, 0, 0);
  RenderFed(*speakers, 8192);
  vela->Voice_Pause(music);
  // The voice's seconds and the module position are captured while paused; resuming must keep
  // both.
  const float paused = vela->Voice_GetPos(music);
  const std::pair<int, int> at = Position(music);
  EXPECT_EQ(0.0f, Power());
  vela->Voice_Resume(music);
  EXPECT_FLOAT_EQ(paused, vela->Voice_GetPos(music));
  EXPECT_EQ(at, Position(music));
  EXPECT_GT(Power(), 0.01f);

  vela->Audio_PauseAll();
  EXPECT_FALSE(vela->Voice_IsPlaying(music));
  vela->Audio_ResumeAll();
  EXPECT_TRUE(vela->Voice_IsPlaying(music));

  vela->Voice_SetPitch(music, 2.0f);
  const float from = vela->Voice_GetPos(music);
  RenderFed(*speakers, 4096);
  // At pitch 2, 4096 frames advance the voice by 2 * 4096 / 44100, about 0.186 s.
  EXPECT_NEAR(from + 2.0f * 4096 / kRate, vela->Voice_GetPos(music), 0.01f) << "twice the module's own rate";

  vela->Audio_StopAll();
  EXPECT_FALSE(vela->Voice_IsPlaying(music));
}

TEST_F(ModuleTest, AnExtendedModulePlaysAndItsSampleIsHeldToTheBytesThereAre) {
  Initiate();
  const std::string song = testsupport::WriteXm();
  const velaModule music = vela->Module_Load(song.data(), uint32_t(song.size()));
  ASSERT_NE(0u, music);
  // The extended module built by `WriteXm` has a single order.
  EXPECT_EQ(1, vela->Module_GetLength(music));
  EXPECT_GT(PowerFromStart(music), 0.001f);

  // The weak symbol is null when no sanitizer is linked, so the heap check below is skipped.
  if (!__sanitizer_get_heap_size) GTEST_SKIP() << "counts the heap through the sanitizer";
  const size_t before = __sanitizer_get_heap_size();
  const std::string claiming = testsupport::WriteXm(0x0FFFFFFF);
  const velaModule big = vela->Module_Load(claiming.data(), uint32_t(claiming.size()));
  // Loading a header that claims 256 MiB of sample must grow the heap by less than 32 MiB (32 <<
  // 20 bytes).
  EXPECT_LT(__sanitizer_get_heap_size() - before, size_t(32) << 20) << "256 MiB claimed, never allocated";
  vela->Module_Unload(big);
}

TEST_F(ModuleTest, BrokenModulesFailWithTheirMessage) {
  const std::string good = testsupport::WriteMod({});
  testsupport::WriteBytes(TempPath("empty.mod"), "");
  Initiate();
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Garbage bytes and three cuts of a valid module: after its header, inside a pattern, and before
  // the header ends.
  const Case cases[] = {
      {"garbage", std::string(2000, 'x')},
      {"header only", good.substr(0, 1084)},
      {"cut inside a pattern", good.substr(0, 1200)},
      {"not even a header", good.substr(0, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(0u, vela->Module_Load(c.bytes.data(), uint32_t(c.bytes.size())));
    // Every failure, whatever its cause, reports the same message.
    EXPECT_STREQ("Can't load music", vela->System_GetLastError());
    vela->System_GetLastError();
  }
  // An empty file loaded by name fails with the same message.
  EXPECT_EQ(0u, vela->Module_Load("empty.mod", 0));
  EXPECT_STREQ("Can't load music", vela->System_GetLastError());
}

}  // namespace
