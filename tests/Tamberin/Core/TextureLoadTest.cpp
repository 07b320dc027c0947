// Texture files by name on the recording device: extension probing, colour and alpha pairs, and
// the log entry for a name that finds nothing.
#include "Tamberin/Core/Resources/TextureLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "../../engine/EngineFixture.h"
#include "EngineLogs.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "TextureFiles.h"

namespace {

using Tamberin::MergeAlpha;
using Tamberin::TextureLoad;
using testsupport::WriteImage;

// Each test gets its own HTML log in the temporary folder, which Errors reads back. TearDown
// deletes every texture that Load returned.
class TextureLoadTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Tamberin::CGameLog::Instance().SetPath(TempPath("Log.html"));
    Initiate();
  }
  void TearDown() override {
    for (velaTexture texture : loaded_) vela->Texture_Delete(texture);
    EngineFixture::TearDown();
  }

  // A zero handle means nothing was loaded, so only nonzero ones are kept for deletion.
  velaTexture Load(const std::string& name, const std::string& alpha = "") {
    const velaTexture texture = TextureLoad(name, alpha);
    if (texture) loaded_.push_back(texture);
    return texture;
  }
  // The surface's pixels, row by row.
  std::vector<uint32_t> Pixels(velaTexture texture) {
    const int w = vela->Texture_Width(texture, false), h = vela->Texture_Height(texture, false);
    // The pixels are copied out and the texture unlocked before returning. A failed lock gives an
    // empty vector, which the callers' size checks then reject.
    const uint32_t* pixels = vela->Texture_LockPixels(texture, true, 0, 0, 0, 0);
    if (!pixels) return {};
    std::vector<uint32_t> copy(pixels, pixels + size_t(w) * size_t(h));
    vela->Texture_UnlockPixels(texture);
    return copy;
  }
  std::vector<std::string> Errors() { return testsupport::HtmlLogTexts(TempPath("Log.html"), "Error"); }

 private:
  std::vector<velaTexture> loaded_;
};

TEST_F(TextureLoadTest, ProbingFindsTheFileAndTheLatestExtensionWins) {
  // Each file has its own width, telling which one was loaded.
  WriteImage(TempPath("data/a.png"), 2, 2);
  WriteImage(TempPath("data/a.jpg"), 3, 2);
  WriteImage(TempPath("data/b.JPG"), 5, 2);
  WriteImage(TempPath("data/c.png"), 6, 2);
  WriteImage(TempPath("data/c.tga"), 7, 2);
  struct Case {
    std::string name;
    int width;
  };
  // "data/a" loads a.jpg (width 3) although a.png exists, because jpg is probed after png and the
  // latest match wins.
  for (const Case& c : std::vector<Case>{{"data/a", 3},
                                         {"data/a.png", 2},      // an existing full name is taken as it is
                                         {"data/b.png", 5},      // a missing one is probed by its base name
                                         {"Data\\B", 5},         // either separator, any case
                                         {"data/c", 7},          // tga is later in the list than png
                                         {TempPath("data/a"), 3}}) {
    SCOPED_TRACE(c.name);
    const velaTexture texture = Load(c.name);
    ASSERT_NE(0u, texture);
    EXPECT_EQ(c.width, vela->Texture_Width(texture, true));
  }
  EXPECT_TRUE(Errors().empty());
}

// Each alpha pixel's red channel becomes the alpha. Its own alpha, green and blue are ignored:
// 0xFF30FFFF gives 0x30 and 0x00400000 gives 0x40.
TEST_F(TextureLoadTest, APairGetsTheAlphaImagesRedChannelByNearestSample) {
  // A 4 x 4 colour image and an alpha image of half its width and height: each alpha pixel serves
  // two neighbours in each direction.
  std::vector<uint32_t> colour;
  // Colour pixel i is i × 0x0A0B0C with full alpha; for example, i = 3 gives 0xFF1E2124.
  for (uint32_t i = 0; i < 16; ++i) colour.push_back(0xFF000000 | (i * 0x0A0B0C));
  WriteImage(TempPath("data/pair.rgb.jpg"), 4, 4, colour);
  WriteImage(TempPath("data/pair.alpha.jpg"), 2, 2, {0xFF100000, 0xFF200000, 0xFF30FFFF, 0x00400000});

  const velaTexture merged = Load("data/pair");
  ASSERT_NE(0u, merged);
  const std::vector<uint32_t> pixels = Pixels(merged);
  ASSERT_EQ(16u, pixels.size());
  const uint32_t alphaOf[4] = {0x10, 0x20, 0x30, 0x40};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      // Pixel (x, y) takes the alpha at (x / 2, y / 2). For example, (3, 2) reads alpha index 1 ×
      // 2 + 1 = 3, which is 0x40, and keeps its own low 24 colour bits.
      EXPECT_EQ((alphaOf[(y / 2) * 2 + x / 2] << 24) | (colour[size_t(y * 4 + x)] & 0xFFFFFF), pixels[size_t(y * 4 + x)]);
    }

  const velaTexture whole = Load("data/pair.rgb.jpg");
  ASSERT_NE(0u, whole);
  EXPECT_EQ(colour, Pixels(whole)) << "a full name has the extension jpg: nothing is merged";

  // A 1 × 1 alpha image with red 0x7F serves every pixel of the 4 × 4 colour image, so each
  // pixel's alpha must be 0x7F.
  WriteImage(TempPath("other/mask.jpg"), 1, 1, 0xFF7F0000);
  const velaTexture masked = Load("data/pair", "other/mask.jpg");
  ASSERT_NE(0u, masked);
  for (uint32_t pixel : Pixels(masked)) EXPECT_EQ(0x7Fu, pixel >> 24) << "the given alpha file";

  // Without a matching alpha file, the colour image loads unchanged, its full alpha included.
  WriteImage(TempPath("data/lone.rgb.jpg"), 2, 2, 0xFF123456);
  const velaTexture lone = Load("data/lone");
  ASSERT_NE(0u, lone);
  EXPECT_EQ(std::vector<uint32_t>(4, 0xFF123456), Pixels(lone)) << "no alpha file: the colour as loaded";
  EXPECT_TRUE(Errors().empty());
}

TEST_F(TextureLoadTest, APairLoadedAwayFromTheMainThreadKeepsItsAlpha) {
  // The texture preloader's worker loads this way; the main thread uploads at first use.
  WriteImage(TempPath("data/far.rgb.jpg"), 2, 1, {0xFF102030, 0xFF405060});
  WriteImage(TempPath("data/far.alpha.jpg"), 2, 1, {0xFF7F0000, 0xFF010000});
  velaTexture loaded = 0;
  // The worker is joined before the main thread reads the pixels, so the handle is read only after
  // the load has finished.
  std::thread worker([&] { loaded = Load("data/far"); });
  worker.join();
  ASSERT_NE(0u, loaded);
  // The alpha image's reds, 0x7F and 0x01, replace the colour image's full alpha in order.
  EXPECT_EQ((std::vector<uint32_t>{0x7F102030, 0x01405060}), Pixels(loaded));
  EXPECT_TRUE(Errors().empty());
}

// MergeAlpha is tested directly, with the alpha image smaller, larger, and larger in one direction
// only. Both images are uniform, so every sample gives the same pixel, and the format becomes
// A8R8G8B8.
TEST(MergeAlphaTest, AnySizesStayInsideBothImages) {
  auto image = [](int width, int height, uint32_t pixel) {
    velaImage made;
    made.width = width;
    made.height = height;
    made.format = platform::PixelFormat::X8R8G8B8;
    made.levels.push_back(velaImageLevel::Allocate(size_t(width) * size_t(height)));
    std::fill(made.levels[0].begin(), made.levels[0].end(), pixel);
    return made;
  };
  for (const auto& sizes : std::vector<std::vector<int>>{{1, 1, 5, 3}, {5, 3, 1, 1}, {7, 5, 3, 9}, {3, 9, 7, 5}}) {
    SCOPED_TRACE(testing::Message() << sizes[0] << "x" << sizes[1] << " over " << sizes[2] << "x" << sizes[3]);
    velaImage colour = image(sizes[0], sizes[1], 0xFF123456);
    MergeAlpha(colour, image(sizes[2], sizes[3], 0xFF990000));
    for (uint32_t pixel : colour.levels[0]) EXPECT_EQ(0x99123456u, pixel);
    EXPECT_EQ(platform::PixelFormat::A8R8G8B8, colour.format);
  }
}

TEST_F(TextureLoadTest, ANameThatFindsNothingWritesOneErrorEntry) {
  WriteImage(TempPath("loose.png"), 2, 2);
  EXPECT_EQ(0u, Load("data/missing.png"));
  // Both failures are logged, so exactly two Error entries are expected.
  EXPECT_EQ(0u, Load("loose")) << "a name without a folder is not probed";
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(2u, errors.size());
  // The entry names the given text and then its existence flag, extension, file name and folder as
  // the path helpers split them, with quotes escaped as HTML.
  EXPECT_EQ("TextureLoad: Specified wrong texture file name &quot;data/missing.png&quot; \n"
            "fileExists: false\n"
            "fileExt:\t &quot;png&quot;\n"
            "fileName:\t &quot;missing&quot;\n"
            "filePath:\t &quot;data&quot;\n",
            errors[0]);
  EXPECT_EQ("TextureLoad: Specified wrong texture file name &quot;loose&quot; \n"
            "fileExists: false\n"
            "fileExt:\t &quot;&quot;\n"
            "fileName:\t &quot;loose&quot;\n"
            "filePath:\t &quot;&quot;\n",
            errors[1]);
}

}  // namespace
