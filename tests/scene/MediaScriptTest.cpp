// A script puts a movie with its sound, a particle effect and a cyclic sound effect on screen;
// headless frames show the movie's colours in order and the particles from the second frame, and
// what the script records of their state matches.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>

#include "AudioFiles.h"
#include "MovieColours.h"
#include "PsiWriter.h"
#include "SceneHarness.h"

namespace {

constexpr int kRate = 22050;

class MediaScriptTest : public testsupport::SceneHarness {
 protected:
  // A white spark: without a texture the sprite is one white pixel, scaled by the particle size.
  std::string ResourceScript() override {
    const std::string script = folder / "media.res";
    std::ofstream(script) << "Sprite spark {\n  rect = 0, 0, 1, 1\n  hotspot = 0.5, 0.5\n}\n";
    return script;
  }
};

TEST_F(MediaScriptTest, MovieParticlesAndSoundPlayTogether) {
  const std::string movie = folder / "colours.ogv";
  ASSERT_TRUE(testsupport::WriteMovie(movie, testsupport::ColourMovie()));
  const std::string music = folder / "colours.ogg";
  // The device plays in real time: the movie's sound stays under a second, so its whole-second
  // position never pulls the clock, and the effect lasts longer than the test.
  ASSERT_TRUE(testsupport::WriteAudio(music, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, kRate,
                                      testsupport::Sine(kRate / 2, 1, 50, 0.3f)));
  const std::string beep = folder / "beep.wav";
  ASSERT_TRUE(testsupport::WriteAudio(beep, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate,
                                      testsupport::Sine(30 * kRate, 1, 50, 0.3f)));
  ASSERT_TRUE(engine->GetAudioManager()->LoadSound("beep", beep, 1.0f));
  // A white 6-pixel spark going up at 100 pixels a second, 20 a second.
  testsupport::PsiWriter psi;
  psi.Int(0).Int(20).Float(-1.0f).Float(5.0f).Float(5.0f).Float(0.0f).Float(0.0f).Bool(false);
  psi.Float(100.0f).Float(100.0f);
  for (int i = 0; i < 6; ++i) psi.Float(0.0f);
  psi.Float(6.0f).Float(6.0f).Float(0.0f).Float(0.0f).Float(0.0f).Float(0.0f);
  for (int i = 0; i < 8; ++i) psi.Float(1.0f);
  psi.Float(0.0f).Float(0.0f);
  std::ofstream(folder / "spark.psi", std::ios::binary) << psi.Bytes();

  RunLua("movie = CreateMovieEntity() movie:SetXY(512, 384) "
         "movie:PlayMovie('" + movie + "', '" + music + "') "
         "sparks = CreateParticleSystemEntity('" + folder / "spark.psi" + "', 'spark') sparks:SetXY(200, 600) "
         "beep = CreateSoundEntity('beep') beep:PlaySound(true) "
         "function Step() record(movie:IsPlaying(), beep:IsPlaying()) end");
  ASSERT_TRUE(LuaErrors().empty()) << LuaErrors().front();
  Frame(0.0f);  // they join the manager

  std::vector<std::string> expected;
  for (int frame = 1; frame <= 9; ++frame) {
    Frame(0.1f);
    RunLua("Step()");
    // Frame 7, the last, ends the movie as it comes due.
    const bool playing = frame < 7;
    expected.push_back(playing ? "true true" : "false true");
    int sparksLit = 0;
    for (int y = 560; y < 610; ++y) sparksLit += (Pixel(200, y) & 0xFFFFFF) != 0;
    EXPECT_EQ(frame >= 2, sparksLit > 0) << "frame " << frame;
    if (playing) {
      EXPECT_TRUE(testsupport::Looks(testsupport::Argb(testsupport::Colours()[size_t(frame)]), Pixel(512, 384)))
          << "frame " << frame;
    }
  }
  EXPECT_EQ(expected, Recorded());
}

}  // namespace
