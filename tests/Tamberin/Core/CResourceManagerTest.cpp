// The texture and font cache on the recording device: use counts of the counted handles, keys
// that ignore case and separators, failed loads, the built-in font, and two threads getting and
// letting go of the same textures.
#include "Tamberin/Core/Resources/CResourceManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "../../engine/EngineFixture.h"
#include "EngineLogs.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "TextureFiles.h"
#include "engine/Drawing/velaFont.h"

namespace {

using Tamberin::CResourceManager;
using testsupport::WriteImage;

class CResourceManagerTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Tamberin::CGameLog::Instance().SetPath(TempPath("Log.html"));
    Initiate();
    manager = std::make_unique<CResourceManager>();
  }
  void TearDown() override {
    manager.reset();
    EngineFixture::TearDown();
  }
  bool Alive(velaTexture texture) { return vela->Texture_Width(texture, false) > 0; }
  size_t ErrorCount() { return testsupport::HtmlLogTexts(TempPath("Log.html"), "Error").size(); }

  std::unique_ptr<CResourceManager> manager;
};

TEST_F(CResourceManagerTest, TheFlagGivesTheCacheOneUseOfItsOwn) {
  WriteImage(TempPath("data/a.png"), 2, 2);
  velaTexture texture = 0;
  {
    CResourceManager::TexturePointer first = manager->GetTexture("data/a.png", true);
    CResourceManager::TexturePointer second = manager->GetTexture("data/a.png", true);
    texture = first.Get();
    ASSERT_NE(0u, texture);
    EXPECT_EQ(texture, second.Get());
  }
  EXPECT_TRUE(Alive(texture)) << "the flag counts once, at creation";
  EXPECT_EQ(1u, manager->TextureCount());
  manager->ReleaseTexture("DATA\\A.PNG");
  EXPECT_FALSE(Alive(texture));
  EXPECT_EQ(0u, manager->TextureCount());
  manager->ReleaseTexture("data/a.png");  // nothing left to release
}

TEST_F(CResourceManagerTest, WithoutTheFlagTheLastHandleFreesTheTexture) {
  WriteImage(TempPath("data/a.png"), 2, 2);
  velaTexture texture = 0;
  {
    CResourceManager::TexturePointer handle = manager->GetTexture("data/a.png", false);
    texture = handle.Get();
    {
      const CResourceManager::TexturePointer copy = handle;  // a copy is one more use
      CResourceManager::TexturePointer assigned;
      assigned = copy;
      EXPECT_EQ(texture, assigned.Get());
    }
    EXPECT_TRUE(Alive(texture));
    handle.AddRef();
    handle.Release();
    EXPECT_EQ(texture, handle.Get()) << "a release that leaves uses keeps the holder";
  }
  EXPECT_FALSE(Alive(texture));
  EXPECT_EQ(0u, manager->TextureCount());
  const CResourceManager::TexturePointer again = manager->GetTexture("data/a.png", false);
  EXPECT_NE(0u, again.Get()) << "loaded anew";
  EXPECT_NE(texture, again.Get());
}

TEST_F(CResourceManagerTest, OneEntryPerPathIgnoringCaseAndSeparatorsLoadedByTheNameAsGiven) {
  // Both spellings exist on disk: the first caller's name decides which file the entry holds.
  WriteImage(TempPath("Data/Tex.PNG"), 3, 2);
  WriteImage(TempPath("Data/tex.png"), 2, 2);
  const CResourceManager::TexturePointer first = manager->GetTexture("Data\\Tex.PNG", false);
  const CResourceManager::TexturePointer second = manager->GetTexture("data/tex.png", false);
  EXPECT_EQ(first.Get(), second.Get());
  EXPECT_EQ(3, vela->Texture_Width(first.Get(), true));
  EXPECT_EQ(1u, manager->TextureCount());
}

TEST_F(CResourceManagerTest, AFailedLoadIsCachedAsNoTextureAndNotRetried) {
  const CResourceManager::TexturePointer held = manager->GetTexture("data/none", true);
  EXPECT_EQ(0u, held.Get());
  EXPECT_EQ(1u, ErrorCount());
  WriteImage(TempPath("data/none.png"), 2, 2);
  EXPECT_EQ(0u, manager->GetTexture("data/none", false).Get()) << "the cached failure stands";
  EXPECT_EQ(1u, ErrorCount());
  EXPECT_TRUE(CResourceManager::TexturePointer().IsEmpty());
  EXPECT_EQ(0u, CResourceManager::TexturePointer().Get());
}

TEST_F(CResourceManagerTest, FontsStayLoadedAndTheSystemFontNeedsNoFile) {
  velaFont* system = nullptr;
  {
    const CResourceManager::FontPointer handle = manager->GetFont("SystemFont", false);
    system = handle.Get();
    ASSERT_NE(nullptr, system);
  }
  EXPECT_EQ(system, manager->GetFont("SystemFont", false).Get()) << "never freed";
  EXPECT_GT(system->GetHeight(), 0.0f);

  EXPECT_TRUE(manager->GetFont("fonts/sans16.fnt", true).IsEmpty());
  std::filesystem::create_directories(TempPath("fonts"));
  for (const char* file : {"sans16.fnt", "sans16.png"})
    std::filesystem::copy_file(std::string(VELA_SOURCE_DIR) + "/tests/data/fonts/" + file, TempPath("fonts/") + file);
  velaFont* font = manager->GetFont("fonts/sans16.fnt", false).Get();
  ASSERT_NE(nullptr, font) << "a missing file is looked for again";
  EXPECT_EQ(font, manager->GetFont("fonts/sans16.fnt", false).Get());
}

// The engine would read such a name only up to the zero byte, as the name of another file.
TEST_F(CResourceManagerTest, NamesHoldingAZeroByteAreRefused) {
  WriteImage(TempPath("data/tex.png"), 2, 2);
  std::filesystem::create_directories(TempPath("fonts"));
  for (const char* file : {"sans16.fnt", "sans16.png"})
    std::filesystem::copy_file(std::string(VELA_SOURCE_DIR) + "/tests/data/fonts/" + file, TempPath("fonts/") + file);
  EXPECT_EQ(0u, manager->GetTexture(std::string("data/tex.png\0.png", 17), false).Get());
  EXPECT_TRUE(manager->GetFont(std::string("fonts/sans16.fnt\0x", 18), false).IsEmpty());
  EXPECT_NE(0u, manager->GetTexture("data/tex.png", false).Get()) << "the names without it load";
  EXPECT_FALSE(manager->GetFont("fonts/sans16.fnt", false).IsEmpty());
}

TEST_F(CResourceManagerTest, TwoThreadsGettingAndLettingGoNeverLoseAHandedOutTexture) {
  WriteImage(TempPath("data/a.png"), 1, 1);
  WriteImage(TempPath("data/b.png"), 1, 1);
  std::atomic<int> lost{0};
  auto work = [&](const char* other) {
    for (int i = 0; i < 400; ++i) {
      const CResourceManager::TexturePointer handle = manager->GetTexture(i % 2 ? "data/a.png" : other, false);
      // A handle's texture is alive as long as the handle: a holder freed under it reads 0 here.
      if (!Alive(handle.Get())) ++lost;
      const CResourceManager::TexturePointer copy = handle;
    }
  };
  std::thread worker(work, "data/b.png");
  work("DATA/A.PNG");
  worker.join();
  EXPECT_EQ(0, lost.load());
  EXPECT_EQ(0u, manager->TextureCount());
}

}  // namespace
