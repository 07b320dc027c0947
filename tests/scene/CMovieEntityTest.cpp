// Movie entities in headless frames: which picture is on screen at each step of the clock, the
// picture offset and subsampling, the sound beside the movie on the audio manager's device, the
// ends with and without repeat, pausing, and the Warnings for unusable files.
#include "scene/CMovieEntity.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <theora/codec.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "AudioFiles.h"
#include "FileBytes.h"
#include "MovieColours.h"
#include "ProbeEntity.h"
#include "SceneHarness.h"
#include "platform/fake/FakeAudioDevice.h"
#include "platform/fake/RecordingGraphicsDevice.h"

namespace {

using OrrinFramework::CMovieEntity;
using testsupport::Ycc;

constexpr int kSoundRate = 22050;
constexpr uint32_t kBlack = 0xFF000000;
// A step the clock adds up exactly: a third of a 10-per-second frame.
constexpr float kStep = 1.0f / 32.0f;

using testsupport::Argb;
using testsupport::Looks;

class CMovieEntityTest : public testsupport::SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    colours = folder / "colours.ogv";
    ASSERT_TRUE(testsupport::WriteMovie(colours, testsupport::ColourMovie()));
  }

  // In the middle of the screen, joined to the manager.
  CMovieEntity* Movie() {
    auto* movie = new CMovieEntity();
    movie->SetXY(512, 384);
    Manager().Add(movie);
    Frame(0.0f);
    return movie;
  }

  // The fake device takes the place of the audio manager's, with a 3-second sound file.
  platform::FakeAudioDevice& FakeAudio() {
    fakeAudio = std::make_shared<platform::FakeAudioDevice>();
    engine->GetAudioManager()->SetDevice(fakeAudio);
    sound = folder / "sound.ogg";
    EXPECT_TRUE(testsupport::WriteAudio(sound, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, kSoundRate,
                                        testsupport::Sine(3 * kSoundRate, 1, 50, 0.5f)));
    return *fakeAudio;
  }

  uint32_t Centre() { return Pixel(512, 384); }

  std::string LogText() { return testsupport::ReadBytes(folder / "Log.html"); }

  std::string colours;
  std::string sound;
  std::shared_ptr<platform::FakeAudioDevice> fakeAudio;
};

// Ten pictures at 15 per second, colour k % 8 for picture k, then a still of three seconds: 45
// duplicate frames of the tenth picture.
testsupport::MovieSpec StillAtTheEnd() {
  testsupport::MovieSpec spec;
  spec.fpsNumerator = 15;
  for (size_t k = 0; k < 10; ++k) spec.pictures.push_back(testsupport::Solid(testsupport::Colours()[k % 8]));
  spec.pictures.back().duplicates = 45;
  return spec;
}

// Steps of a sixteenth of a second, which the clock adds up exactly: the frame due after step n is
// 15 n / 16, whole.
constexpr float kStillStep = 1.0f / 16.0f;
int StillFrameDue(int step) { return 15 * step / 16; }

// The colour movie made 24 frames long: colour k % 8 for frame k.
testsupport::MovieSpec LongMovie() {
  testsupport::MovieSpec spec = testsupport::ColourMovie();
  for (int k = 8; k < 24; ++k) spec.pictures.push_back(spec.pictures[size_t(k % 8)]);
  return spec;
}

TEST_F(CMovieEntityTest, EachStepShowsTheFrameDueWithFrameZeroNeverShown) {
  CMovieEntity* movie = Movie();
  movie->PlayMovie(colours, "");
  ASSERT_TRUE(movie->IsPlaying());
  float clock = 0.0f;
  for (int step = 1; movie->IsPlaying(); ++step) {
    Frame(kStep);
    clock += kStep;
    const int due = int(10.0f * clock);
    SCOPED_TRACE("clock " + std::to_string(clock));
    if (due == 0)
      EXPECT_EQ(kBlack, Centre()) << "black until one frame duration";
    else if (due < 7)
      EXPECT_TRUE(Looks(Argb(testsupport::Colours()[size_t(due)]), Centre()));
    else
      EXPECT_FALSE(movie->IsPlaying()) << "the last frame ends the movie";
    ASSERT_LT(step, 40);
  }
  EXPECT_EQ(kBlack, Centre()) << "the picture went with the movie";
}

TEST_F(CMovieEntityTest, OneLongStepShowsTheFrameDueThen) {
  CMovieEntity* movie = Movie();
  movie->PlayMovie(colours, "");
  Frame(0.35f);
  EXPECT_TRUE(Looks(Argb(testsupport::Colours()[3]), Centre()));
  Frame(0.25f);
  EXPECT_TRUE(Looks(Argb(testsupport::Colours()[6]), Centre()));
}

TEST_F(CMovieEntityTest, DuplicateFramesKeepTheLaterFramesOnTime) {
  testsupport::MovieSpec spec = testsupport::ColourMovie();
  spec.pictures[2].duplicates = 2;
  const std::string path = folder / "duplicates.ogv";
  ASSERT_TRUE(testsupport::WriteMovie(path, spec));
  CMovieEntity* movie = Movie();
  movie->PlayMovie(path, "");
  // Frames 3 and 4 repeat frame 2; colour 3 is frame 5.
  const int shown[] = {0, 1, 2, 2, 2, 3, 4, 5};
  float clock = 0.0f;
  for (int due = 1; due < 8; ++due) {
    while (int(10.0f * clock) < due) {
      Frame(kStep);
      clock += kStep;
    }
    EXPECT_TRUE(Looks(Argb(testsupport::Colours()[size_t(shown[due])]), Centre())) << "frame " << due;
  }
}

TEST_F(CMovieEntityTest, DuplicateFramesAtTheEndHoldTheLastPictureForTheirTime) {
  const std::string path = folder / "still.ogv";
  ASSERT_TRUE(testsupport::WriteMovie(path, StillAtTheEnd()));
  CMovieEntity* movie = Movie();
  movie->PlayMovie(path, "");
  // 55 frames: the tenth picture is due at 0.6 s and held until 55 / 15 s, about 3.67 s.
  for (int step = 1; StillFrameDue(step) <= 55; ++step) {
    Frame(kStillStep);
    const int due = StillFrameDue(step);
    SCOPED_TRACE("frame " + std::to_string(due));
    if (due == 55) {
      EXPECT_FALSE(movie->IsPlaying()) << "the still's time is over";
      EXPECT_EQ(kBlack, Centre());
    } else {
      ASSERT_TRUE(movie->IsPlaying());
      EXPECT_TRUE(Looks(due == 0 ? kBlack : Argb(testsupport::Colours()[size_t(std::min(due, 9) % 8)]), Centre()));
    }
  }
}

// Repeated, the file starts over (and its sound with it) only as the still's last frame comes due:
// the next pass's first picture follows the still on time.
TEST_F(CMovieEntityTest, WithRepeatTheStillAtTheEndIsHeldBeforeMovieAndSoundStartOver) {
  const std::string path = folder / "still.ogv";
  ASSERT_TRUE(testsupport::WriteMovie(path, StillAtTheEnd()));
  platform::FakeAudioDevice& audio = FakeAudio();
  CMovieEntity* movie = Movie();
  movie->SetRepeat(true);
  movie->PlayMovie(path, sound);
  platform::FakeOutputStream& stream = *audio.Opened()[0];
  stream.ClearCalls();
  for (int step = 1; StillFrameDue(step) <= 60; ++step) {
    Frame(kStillStep);
    const int due = StillFrameDue(step);
    SCOPED_TRACE("frame " + std::to_string(due));
    ASSERT_TRUE(movie->IsPlaying());
    const int picture = due < 55 ? std::min(due, 9) : due - 55;
    EXPECT_TRUE(Looks(due == 0 ? kBlack : Argb(testsupport::Colours()[size_t(picture % 8)]), Centre()));
    const bool restarted = !stream.Calls().empty();
    ASSERT_EQ(due >= 54, restarted) << "the sound starts over with the last frame, not before";
  }
  EXPECT_EQ((std::vector<std::string>{"reset", "play"}), stream.Calls()) << "once";
}

// Only the picture shows, centred on the entity, wherever it sits in the coded frame and however
// its chroma is subsampled: neither the frame's padding (a colour of its own here) nor any texture
// beyond the picture covers what lies behind the movie, and enlarged its edges stay its own.
TEST_F(CMovieEntityTest, OnlyThePictureShowsAtAnyOffsetAndSubsamplingOnClearedBlack) {
  const Ycc quarters[4] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {210, 16, 146}};
  struct Case {
    const char* name;
    int frameWidth, frameHeight, x, y, width, height, format;
  };
  const Case cases[] = {
      {"odd offset 4:2:0", 80, 64, 7, 5, 66, 50, TH_PF_420},
      {"odd offset 4:2:2", 80, 64, 7, 5, 66, 50, TH_PF_422},
      {"odd offset 4:4:4", 80, 64, 3, 9, 66, 50, TH_PF_444},
      {"4:4:4", 64, 48, 0, 0, 64, 48, TH_PF_444},
      {"padded below, as the intro", 160, 128, 0, 0, 160, 120, TH_PF_420},
  };
  // White behind the movie: a texture left transparent would let it through.
  auto* backdrop = new ProbeEntity(nullptr, "backdrop", 200.0f, 0xFFFFFFFF);
  backdrop->SetXY(412, 284);
  backdrop->SetZ(-1.0f);
  Manager().Add(backdrop);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MovieSpec spec =
        testsupport::FramedPicture(c.frameWidth, c.frameHeight, c.x, c.y, c.width, c.height, c.format);
    spec.border = {170, 166, 16};
    testsupport::MoviePicture picture;
    for (int q = 0; q < 4; ++q) picture.quarters[q] = quarters[q];
    spec.pictures = {testsupport::Solid({16, 128, 128}), picture, testsupport::Solid({16, 128, 128})};
    const std::string path = folder / "corners.ogv";
    ASSERT_TRUE(testsupport::WriteMovie(path, spec));
    CMovieEntity* movie = Movie();
    movie->PlayMovie(path, "");
    const int left = 512 - c.width / 2, top = 384 - c.height / 2;
    const int right = left + c.width - 1, bottom = top + c.height - 1;
    // One step outside each edge of the picture.
    const std::pair<int, int> around[] = {{left - 1, top},     {right + 1, top},     {left, top - 1},
                                          {right, top - 1},    {left - 1, bottom},   {right + 1, bottom},
                                          {left, bottom + 1}, {right, bottom + 1}, {right + 1, bottom + 1}};
    Frame(0.05f);
    EXPECT_EQ(kBlack, Pixel(left, top)) << "opaque black before frame 1";
    EXPECT_EQ(kBlack, Pixel(right, bottom)) << "opaque black before frame 1";
    for (const auto& [x, y] : around) EXPECT_EQ(0xFFFFFFFF, Pixel(x, y)) << "the backdrop at " << x << "," << y;
    Frame(0.1f);
    EXPECT_TRUE(Looks(Argb(quarters[0]), Pixel(left, top)));
    EXPECT_TRUE(Looks(Argb(quarters[1]), Pixel(right, top)));
    EXPECT_TRUE(Looks(Argb(quarters[2]), Pixel(left, bottom)));
    EXPECT_TRUE(Looks(Argb(quarters[3]), Pixel(right, bottom)));
    for (const auto& [x, y] : around) EXPECT_EQ(0xFFFFFFFF, Pixel(x, y)) << "the backdrop at " << x << "," << y;
    // Enlarged, as the intro is: each edge keeps its own colour, filtering brings in no other.
    movie->SetScale(4.0f);
    Frame(0.0f);
    const int halfWidth = 2 * c.width, halfHeight = 2 * c.height;
    EXPECT_TRUE(Looks(Argb(quarters[0]), Pixel(512 - c.width, 384 - halfHeight))) << "top";
    EXPECT_TRUE(Looks(Argb(quarters[2]), Pixel(512 - c.width, 384 + halfHeight - 1))) << "bottom";
    EXPECT_TRUE(Looks(Argb(quarters[0]), Pixel(512 - halfWidth, 384 - c.height))) << "left";
    EXPECT_TRUE(Looks(Argb(quarters[1]), Pixel(512 + halfWidth - 1, 384 - c.height))) << "right";
    movie->Destroy();
    Frame(0.0f);
  }
}

// A device whose textures go up to 4096 pixels a side, as many do; it records the textures and
// what each draw reads.
class CMovieEntityOn4096TexturesTest : public CMovieEntityTest {
 protected:
  CMovieEntityOn4096TexturesTest() : recording(std::make_shared<platform::RecordingGraphicsDevice>()) {
    recording->caps.maxTextureSize = 4096;
    graphics = recording;
  }

  std::shared_ptr<platform::RecordingGraphicsDevice> recording;
};

// A picture as wide or as high as the largest frame a movie may have still gets a texture, and the
// sprite reads the whole picture from it, no more.
TEST_F(CMovieEntityOn4096TexturesTest, PicturesUpToTheLargestFrameShowWhole) {
  const Ycc quarters[4] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {210, 16, 146}};
  struct Case {
    const char* name;
    int frameWidth, frameHeight, x, y, width, height;
  };
  const Case cases[] = {
      {"4094 wide", 4096, 32, 2, 0, 4094, 32},
      {"4096 wide", 4096, 32, 0, 0, 4096, 32},
      {"4095 wide", 4096, 32, 1, 0, 4095, 32},
      {"4096 high", 32, 4096, 0, 0, 32, 4096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MovieSpec spec =
        testsupport::FramedPicture(c.frameWidth, c.frameHeight, c.x, c.y, c.width, c.height, TH_PF_420);
    testsupport::MoviePicture picture;
    for (int q = 0; q < 4; ++q) picture.quarters[q] = quarters[q];
    spec.pictures = {testsupport::Solid({16, 128, 128}), picture, testsupport::Solid({16, 128, 128})};
    const std::string path = folder / "wide.ogv";
    ASSERT_TRUE(testsupport::WriteMovie(path, spec));
    CMovieEntity* movie = Movie();
    movie->PlayMovie(path, "");
    recording->draws.clear();
    Frame(0.15f);
    ASSERT_TRUE(movie->IsPlaying());
    ASSERT_EQ(1u, recording->draws.size()) << "the movie is drawn";
    const platform::RecordingGraphicsDevice::Draw& draw = recording->draws[0];
    ASSERT_EQ(size_t(4 * platform::kVertexBytes), draw.vertices.size());
    const platform::RecordingGraphicsDevice::Texture& texture = recording->textures.at(draw.texture[0]);
    const int textureWidth = texture.desc.width, textureHeight = texture.desc.height;
    // The texels the quad's corners read: u and v follow x, y, z and the colour.
    float u[2] = {1.0f, 0.0f}, v[2] = {1.0f, 0.0f};
    for (int corner = 0; corner < 4; ++corner) {
      float uv[2];
      std::memcpy(uv, draw.vertices.data() + corner * platform::kVertexBytes + 16, sizeof(uv));
      u[0] = std::min(u[0], uv[0]), u[1] = std::max(u[1], uv[0]);
      v[0] = std::min(v[0], uv[1]), v[1] = std::max(v[1], uv[1]);
    }
    const auto texelEdge = [](float coordinate, int side) { return int(std::lround(coordinate * float(side))); };
    const int left = texelEdge(u[0], textureWidth), right = texelEdge(u[1], textureWidth);
    const int top = texelEdge(v[0], textureHeight), bottom = texelEdge(v[1], textureHeight);
    EXPECT_EQ(c.width, right - left);
    EXPECT_EQ(c.height, bottom - top);
    const auto texel = [&](int x, int y) { return texture.pixels[size_t(y) * size_t(textureWidth) + size_t(x)]; };
    EXPECT_TRUE(Looks(Argb(quarters[0]), texel(left, top)));
    EXPECT_TRUE(Looks(Argb(quarters[1]), texel(right - 1, top)));
    EXPECT_TRUE(Looks(Argb(quarters[2]), texel(left, bottom - 1)));
    EXPECT_TRUE(Looks(Argb(quarters[3]), texel(right - 1, bottom - 1)));
    movie->Destroy();
    Frame(0.0f);
  }
}

TEST_F(CMovieEntityTest, TheSoundPlaysOnTheManagersDeviceAndPausesWithTheEntity) {
  platform::FakeAudioDevice& audio = FakeAudio();
  engine->GetAudioManager()->SetSoundVolume(0.5f);
  CMovieEntity* movie = Movie();
  movie->PlayMovie(colours, sound);
  ASSERT_EQ(1u, audio.Opened().size()) << "no device of its own";
  platform::FakeOutputStream& stream = *audio.Opened()[0];
  EXPECT_FALSE(stream.Streaming());
  EXPECT_EQ((std::vector<std::string>{"setRepeat(0)", "setVolume(0.5)", "play"}), stream.Calls());
  stream.ClearCalls();

  stream.Advance(1000);
  movie->Stop();
  EXPECT_FALSE(stream.isPlaying());
  EXPECT_EQ(1000, stream.getPosition()) << "paused, not rewound";
  movie->Go();
  EXPECT_TRUE(stream.isPlaying());
  EXPECT_EQ((std::vector<std::string>{"stop", "play"}), stream.Calls());

  movie->PlayMovie(folder / "other.ogv", sound);
  EXPECT_EQ(1u, audio.Opened().size()) << "playing already: nothing happens";

  movie->StopMovie();
  EXPECT_FALSE(movie->IsPlaying());
  EXPECT_FALSE(stream.isPlaying());
  EXPECT_EQ(1, audio.Opened()[0].use_count()) << "the sound is let go";
}

TEST_F(CMovieEntityTest, TheClockJumpsToTheSoundsWholeSecondWhenItLeads) {
  const std::string path = folder / "long.ogv";
  ASSERT_TRUE(testsupport::WriteMovie(path, LongMovie()));
  platform::FakeAudioDevice& audio = FakeAudio();
  const auto colour = [](int frame) { return Argb(testsupport::Colours()[size_t(frame % 8)]); };
  struct Case {
    float clock;
    int shown;  // the frame on screen after the sound reaches second 1
  };
  for (const Case& c : {Case{0.5f, 10}, Case{0.96f, 9}}) {
    SCOPED_TRACE(c.clock);
    CMovieEntity* movie = Movie();
    movie->PlayMovie(path, sound);
    Frame(c.clock);
    audio.Opened().back()->Advance(kSoundRate + 200);
    Frame(0.0f);
    EXPECT_TRUE(Looks(colour(c.shown), Centre()));
    movie->Destroy();
    Frame(0.0f);
  }
}

TEST_F(CMovieEntityTest, RepeatStartsTheMovieAndItsSoundOver) {
  platform::FakeAudioDevice& audio = FakeAudio();
  CMovieEntity* movie = Movie();
  movie->SetRepeat(true);
  movie->PlayMovie(colours, sound);
  platform::FakeOutputStream& stream = *audio.Opened()[0];
  // Steps of 1.25 frames: frame 7, the last, is due at the sixth.
  for (int step = 1; step <= 16; ++step) {
    if (step == 6) {
      stream.Advance(5000);
      stream.ClearCalls();
    }
    Frame(0.125f);
    const int due = int(10.0f * 0.125f * float(step));
    EXPECT_TRUE(Looks(Argb(testsupport::Colours()[size_t(due % 8)]), Centre())) << "frame " << due;
    if (step == 6) {
      EXPECT_EQ((std::vector<std::string>{"reset", "play"}), stream.Calls()) << "the sound starts over";
      EXPECT_EQ(0, stream.getPosition());
    }
  }
  EXPECT_TRUE(movie->IsPlaying());
}

TEST_F(CMovieEntityTest, WithoutRepeatTheEndReleasesPictureAndSound) {
  platform::FakeAudioDevice& audio = FakeAudio();
  CMovieEntity* movie = Movie();
  movie->PlayMovie(colours, sound);
  for (int i = 0; i < 6; ++i) Frame(0.125f);
  EXPECT_FALSE(movie->IsPlaying());
  EXPECT_FALSE(audio.Opened()[0]->isPlaying());
  EXPECT_EQ(1, audio.Opened()[0].use_count()) << "the sound is let go";
  EXPECT_EQ(kBlack, Centre());
  movie->PlayMovie(colours, sound);
  EXPECT_TRUE(movie->IsPlaying()) << "the entity plays again";
  Frame(0.125f);
  EXPECT_TRUE(Looks(Argb(testsupport::Colours()[1]), Centre()));
}

TEST_F(CMovieEntityTest, UnusableFilesLeaveWarningsAndNothingPlaying) {
  const std::string sound = folder / "only-sound.ogg";
  ASSERT_TRUE(testsupport::WriteAudio(sound, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, kSoundRate,
                                      testsupport::Sine(kSoundRate, 1, 50, 0.5f)));
  CMovieEntity* movie = Movie();
  movie->PlayMovie(folder / "missing.ogv", "");
  EXPECT_FALSE(movie->IsPlaying());
  movie->PlayMovie(sound, "");
  EXPECT_FALSE(movie->IsPlaying());
  const std::string log = LogText();
  EXPECT_NE(std::string::npos, log.find("Can't open movie file: " + folder / "missing.ogv"));
  EXPECT_NE(std::string::npos, log.find("Theora stream not found in file: " + sound));

  // A movie cut off in its last page ends cleanly.
  const std::string bytes = testsupport::ReadBytes(colours);
  const std::string cut = folder / "cut.ogv";
  testsupport::WriteBytes(cut, bytes.substr(0, bytes.rfind("OggS") + 10));
  movie->SetRepeat(false);
  movie->PlayMovie(cut, "");
  EXPECT_TRUE(movie->IsPlaying());
  for (int i = 0; i < 12 && movie->IsPlaying(); ++i) Frame(0.1f);
  EXPECT_FALSE(movie->IsPlaying());
}

// Large pictures: fewer of them are decoded ahead, so the queue stays within 64 MiB and the
// movie still plays. A stream slower than a frame in ten seconds, and a pipe, are refused.
TEST_F(CMovieEntityTest, LargePicturesQueueLessAndRareFramesOrPipesAreRefused) {
  testsupport::MovieSpec large = testsupport::ColourMovie();
  large.frameWidth = large.pictureWidth = 2048;
  large.frameHeight = large.pictureHeight = 2048;
  const std::string path = folder / "large.ogv";
  ASSERT_TRUE(testsupport::WriteMovie(path, large));
  CMovieEntity* movie = Movie();
  movie->PlayMovie(path, "");
  ASSERT_TRUE(movie->IsPlaying());
  const size_t frameBytes = size_t(2048) * 2048 * 4;
  EXPECT_GE(movie->GetQueuedFrames(), 1u);
  EXPECT_LE(movie->GetQueuedFrames() * frameBytes, size_t(64) << 20);
  Frame(0.35f);
  EXPECT_TRUE(Looks(Argb(testsupport::Colours()[3]), Centre()));
  EXPECT_LE(movie->GetQueuedFrames() * frameBytes, size_t(64) << 20);
  movie->StopMovie();

  struct Rate {
    uint32_t numerator, denominator;
    bool plays;
  } rates[] = {{1, 10, true}, {1, 11, false}, {3, 31, false}};
  for (const Rate& rate : rates) {
    testsupport::MovieSpec slow = testsupport::ColourMovie();
    slow.fpsNumerator = rate.numerator;
    slow.fpsDenominator = rate.denominator;
    const std::string slowPath = folder / ("slow" + std::to_string(rate.denominator) + ".ogv");
    ASSERT_TRUE(testsupport::WriteMovie(slowPath, slow));
    movie->PlayMovie(slowPath, "");
    EXPECT_EQ(rate.plays, movie->IsPlaying()) << rate.numerator << "/" << rate.denominator;
    movie->StopMovie();
  }
  EXPECT_NE(std::string::npos, LogText().find("Theora stream not found in file: " + folder / "slow11.ogv"));

  const std::string pipe = folder / "pipe.ogv";
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
  movie->PlayMovie(pipe, "");
  EXPECT_FALSE(movie->IsPlaying());
  EXPECT_NE(std::string::npos, LogText().find("Can't open movie file: " + pipe));
}

}  // namespace
