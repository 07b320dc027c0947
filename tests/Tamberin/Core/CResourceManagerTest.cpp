// The texture and font cache on the recording device: use counts of the counted handles, keys
// that ignore case and separators, failed loads, the built-in font, the reset at the engine
// object's end, and two threads getting and letting go of the same textures.
#include "Tamberin/Core/Resources/CResourceManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../../engine/EngineFixture.h"
#include "EngineLogs.h"
#include "Tamberin/Core/Log/CGameLog.h"
#include "TextureFiles.h"
#include "engine/Drawing/velaFont.h"

namespace {

using Tamberin::CResourceManager;
using testsupport::WriteImage;

// Each test gets a started engine whose game log is written to a temp HTML file, so ErrorCount can
// count the "Error" entries the manager writes. The manager is made after Initiate and destroyed
// before the engine's teardown.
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
  // A texture counts as alive while the engine still reports a positive width for it; a freed
  // texture reads width 0.
  bool Alive(velaTexture texture) { return vela->Texture_Width(texture, false) > 0; }
  size_t ErrorCount() { return testsupport::HtmlLogTexts(TempPath("Log.html"), "Error").size(); }

  std::unique_ptr<CResourceManager> manager;
};

// With the flag set, the cache takes one use of its own, and only when the entry is made. So two
// gets and two handles gone still leave the texture alive, and ReleaseTexture drops that last use.
// The release finds the entry even when spelled in upper case with backslashes.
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

// Without the flag, only handles hold uses: a copy and an assignment each add one. When the last
// handle goes, the texture is freed and the entry removed, so a later get loads a new texture id.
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
    // An AddRef and Release pair: a Release that leaves uses must not clear the handle.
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
  // Both names map to one key. The first get loads Data/Tex.PNG (width 3), and the second reuses
  // that entry instead of loading tex.png (width 2).
  const CResourceManager::TexturePointer first = manager->GetTexture("Data\\Tex.PNG", false);
  const CResourceManager::TexturePointer second = manager->GetTexture("data/tex.png", false);
  EXPECT_EQ(first.Get(), second.Get());
  EXPECT_EQ(3, vela->Texture_Width(first.Get(), true));
  EXPECT_EQ(1u, manager->TextureCount());
}

// data/none has no file. The failed load is cached as texture 0 with one Error logged, and held
// keeps that entry in the cache. Writing data/none.png afterwards therefore changes nothing and
// logs no second error.
TEST_F(CResourceManagerTest, AFailedLoadIsCachedAsNoTextureAndNotRetried) {
  const CResourceManager::TexturePointer held = manager->GetTexture("data/none", true);
  EXPECT_EQ(0u, held.Get());
  EXPECT_EQ(1u, ErrorCount());
  WriteImage(TempPath("data/none.png"), 2, 2);
  EXPECT_EQ(0u, manager->GetTexture("data/none", false).Get()) << "the cached failure stands";
  EXPECT_EQ(1u, ErrorCount());
  // A default handle is empty and reads 0.
  EXPECT_TRUE(CResourceManager::TexturePointer().IsEmpty());
  EXPECT_EQ(0u, CResourceManager::TexturePointer().Get());
}

// The engine object's end: what the engine made goes while it runs; handles held on are safe.
TEST_F(CResourceManagerTest, AResetFreesWhatTheEngineMadeAndHandlesStillHeldComeBackEmpty) {
  WriteImage(TempPath("data/a.png"), 2, 2);
  WriteImage(TempPath("data/b.png"), 2, 2);
  // a is held only by held; b is held only by the cache's own use, since its temporary handle is
  // gone at the end of that line; SystemFont is the built-in font.
  CResourceManager::TexturePointer held = manager->GetTexture("data/a.png", false);
  const velaTexture a = held.Get();
  const velaTexture b = manager->GetTexture("data/b.png", true).Get();
  CResourceManager::FontPointer font = manager->GetFont("SystemFont", false);
  ASSERT_TRUE(Alive(a));
  ASSERT_TRUE(Alive(b));
  ASSERT_NE(nullptr, font.Get());

  // Reset frees every texture and font whatever uses they still have, and empties the cache.
  // Handles still held then read 0 or null.
  manager->Reset();
  EXPECT_FALSE(Alive(a));
  EXPECT_FALSE(Alive(b)) << "the cache's own use does not keep it";
  EXPECT_EQ(0u, manager->TextureCount());
  EXPECT_EQ(0u, held.Get()) << "a handle held on comes back empty";
  EXPECT_EQ(nullptr, font.Get());
  // The handles from before the reset are replaced with empty ones before the gets that follow.
  held = CResourceManager::TexturePointer();
  font = CResourceManager::FontPointer();

  const CResourceManager::TexturePointer again = manager->GetTexture("data/a.png", false);
  EXPECT_TRUE(Alive(again.Get())) << "loaded anew";
  EXPECT_NE(nullptr, manager->GetFont("SystemFont", false).Get()) << "the built-in font is made anew";
}

// Fonts are not freed when their last handle goes: SystemFont gives the same pointer after its
// handle is gone, and it is built without any file. A font whose file is missing is not kept as a
// failure: once the files are copied into fonts, the same name loads.
TEST_F(CResourceManagerTest, FontsStayLoadedAndTheSystemFontNeedsNoFile) {
  velaFont* system = nullptr;
  {
    const CResourceManager::FontPointer handle = manager->GetFont("SystemFont", false);
    system = handle.Get();
    ASSERT_NE(nullptr, system);
  }
  EXPECT_EQ(system, manager->GetFont("SystemFont", false).Get()) << "never freed";
  EXPECT_GT(system->GetHeight(), 0.0f);

  // No file exists yet, so the handle is empty. Unlike a texture, this failure is not cached.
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
  // The 17 bytes are data/tex.png, a zero byte and .png. The name is refused even though the part
  // before the zero exists on disk.
  EXPECT_EQ(0u, manager->GetTexture(std::string("data/tex.png\0.png", 17), false).Get());
  // The 18 bytes are fonts/sans16.fnt, a zero byte and x.
  EXPECT_TRUE(manager->GetFont(std::string("fonts/sans16.fnt\0x", 18), false).IsEmpty());
  EXPECT_NE(0u, manager->GetTexture("data/tex.png", false).Get()) << "the names without it load";
  EXPECT_FALSE(manager->GetFont("fonts/sans16.fnt", false).IsEmpty());
}

// The main thread's other name, DATA/A.PNG, is the same key as data/a.png, so it gets a.png on
// every pass while the worker alternates between a.png and b.png. Each handle's texture must read
// alive, and once both threads finish no entry may remain.
TEST_F(CResourceManagerTest, TwoThreadsGettingAndLettingGoNeverLoseAHandedOutTexture) {
  WriteImage(TempPath("data/a.png"), 1, 1);
  WriteImage(TempPath("data/b.png"), 1, 1);
  std::atomic<int> lost{0};
  auto work = [&](const char* other) {
    for (int i = 0; i < 400; ++i) {
      const CResourceManager::TexturePointer handle = manager->GetTexture(i % 2 ? "data/a.png" : other, false);
      // A handle's texture is alive as long as the handle: a holder freed under it reads 0 here.
      if (!Alive(handle.Get())) ++lost;
      // The copy adds and drops a use while the other thread may be doing the same on the same
      // entry.
      const CResourceManager::TexturePointer copy = handle;
    }
  };
  std::thread worker(work, "data/b.png");
  work("DATA/A.PNG");
  worker.join();
  EXPECT_EQ(0, lost.load());
  EXPECT_EQ(0u, manager->TextureCount());
}

TEST_F(CResourceManagerTest, AWorkerLoadsTexturesWhileTheMainThreadDrawsAndResolvesPaths) {
  // What the texture preloader's worker does, beside a main thread that keeps drawing, counting
  // engine references and resolving names through the engine's one path call.
  std::vector<std::string> names;
  // Every third name (i = 0, 3, 6, 9) is written as a pair of .rgb.jpg and .alpha.jpg images; the
  // others are single .png files.
  for (int i = 0; i < 12; ++i) {
    const std::string name = "data/t" + std::to_string(i);
    if (i % 3) {
      WriteImage(TempPath(name + ".png"), 4, 4, 0xFF204060);
    } else {
      WriteImage(TempPath(name + ".rgb.jpg"), 4, 4, 0xFF204060);
      WriteImage(TempPath(name + ".alpha.jpg"), 2, 2, 0xFF800000);
    }
    names.push_back(name);
  }
  std::mutex mutex;
  std::vector<velaTexture> loaded;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (const std::string& name : names) {
      const velaTexture texture = manager->GetTexture(name, true).Get();
      std::lock_guard<std::mutex> lock(mutex);
      loaded.push_back(texture);
    }
    done = true;
  });

  // expected is the engine's resource root plus the relative name, taken before the worker starts.
  // Each pass asks again through a new engine reference and counts any answer that differs while
  // the worker is resolving its own names.
  const std::string expected = std::string(vela->Resource_FullPath(nullptr)) + "main/path.png";
  int mismatches = 0;
  while (!done) {
    const velaEngineRef reference;
    if (expected != reference->Resource_FullPath("main/path.png")) ++mismatches;
    velaTexture latest = 0;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (!loaded.empty()) latest = loaded.back();
    }
    // Each pass draws a quad with the most recently loaded texture (0 before any has loaded), so
    // drawing overlaps the worker's loads.
    ASSERT_TRUE(vela->Gfx_BeginScene(0));
    velaTexturedQuad quad{};
    quad.tex = latest;
    vela->Gfx_DrawQuad(&quad);
    vela->Gfx_FinishScene();
  }
  worker.join();
  EXPECT_EQ(0, mismatches) << "the worker's paths never show through the main thread's";
  ASSERT_EQ(names.size(), loaded.size());
  for (size_t i = 0; i < loaded.size(); ++i) {
    SCOPED_TRACE(names[i]);
    ASSERT_NE(0u, loaded[i]);
    const uint32_t* pixels = vela->Texture_LockPixels(loaded[i], true, 0, 0, 0, 0);
    ASSERT_NE(nullptr, pixels);
    // A single png reads back 0xFF204060 as written. A pair reads back the rgb image's colour bits
    // with an alpha of 0x80 taken from the alpha image, giving 0x80204060.
    EXPECT_EQ(i % 3 ? 0xFF204060u : 0x80204060u, pixels[0]) << "a pair keeps its alpha";
    vela->Texture_UnlockPixels(loaded[i]);
  }
  // The worker got each texture with the flag set; ReleaseTexture drops the cache's own use so
  // each texture is freed.
  for (const std::string& name : names) manager->ReleaseTexture(name);
}

}  // namespace
