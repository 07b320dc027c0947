// The texture preloader: groups named by scripts, the image listing of a folder tree with its
// size limits, its Lua names, and a worker that starts only on several processors and always
// stops.
#include "Tamberin/Core/Resources/CResourcePreloadManager.h"

#include <gtest/gtest.h>

#include <atomic>

#include <chrono>
#include <filesystem>
#include <future>
#include <set>

#include "EngineFolderFixture.h"
#include "SchedulingPolicy.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "Tamberin/Core/Utils/PathUtils.h"

namespace {

using Tamberin::CResourcePreloadManager;

// File makes an empty file and grows it to the given size, so size limits can be tested without
// real image content. Listed turns ParseFolder's result into a set, because the order is not
// checked there.
class CResourcePreloadManagerTest : public EngineFolderFixture {
 protected:
  void File(const std::string& relative, uintmax_t size) {
    Write(relative, "");
    std::filesystem::resize_file(folder / relative, size);
  }
  std::set<std::string> Listed(CResourcePreloadManager& preloader, const std::string& root) {
    const std::vector<std::string> list = preloader.ParseFolder(root);
    return {list.begin(), list.end()};
  }
};

// Entries come back lower case with backslashes. Under the default limits, b.jpg at 300000 bytes,
// e.png at 500000 and the non-image f.txt are left out, and the linked file is listed as a file.
TEST_F(CResourcePreloadManagerTest, ParseFolderListsTheImagesBelowTheirLimits) {
  File("Tree/a.PNG", 400000);
  File("Tree/b.jpg", 300000);
  File("Tree/Sub/c.dds", 1000000);
  File("Tree/Sub/d.jpeg", 10);
  File("Tree/Sub/e.png", 500000);
  File("Tree/Sub/f.txt", 10);
  File("Tree/Sub/Deeper/g.JPG", 299999);
  // A link back up is not walked (it would never end); a linked file counts as a file.
  std::filesystem::create_directory_symlink(folder / "Tree", folder / "Tree/Sub/up");
  std::filesystem::create_symlink(folder / "Tree/a.PNG", folder / "Tree/linked.png");
  CResourcePreloadManager preloader(1);

  EXPECT_EQ((std::set<std::string>{"tree\\a.png", "tree\\linked.png", "tree\\sub\\c.dds", "tree\\sub\\d.jpeg",
                                   "tree\\sub\\deeper\\g.jpg"}),
            Listed(preloader, "Tree"));
  EXPECT_EQ((std::set<std::string>{"tree\\sub\\c.dds", "tree\\sub\\d.jpeg", "tree\\sub\\deeper\\g.jpg"}),
            Listed(preloader, "tree\\SUB"))
      << "the folder is found ignoring case; the paths keep the name given";

  // With these limits, a.png and linked.png at exactly 400000 and c.dds at exactly 1000000 drop
  // out, so a size equal to the limit is excluded. b.jpg at 300000 is now under the JPG limit of
  // 300001.
  preloader.SetMaxSizePNG(400000);
  preloader.SetMaxSizeJPG(300001);
  preloader.SetMaxSizeDDS(1000000);
  EXPECT_EQ((std::set<std::string>{"tree\\b.jpg", "tree\\sub\\d.jpeg", "tree\\sub\\deeper\\g.jpg"}),
            Listed(preloader, "Tree"));
  // An empty name and a folder that does not exist both give an empty list.
  EXPECT_TRUE(preloader.ParseFolder("").empty());
  EXPECT_TRUE(preloader.ParseFolder("Nowhere").empty());
  // An absolute root gives absolute entries, in the form ToLowerPath produces.
  const std::string absolute = folder / "Tree/Sub/Deeper";
  EXPECT_EQ(std::vector<std::string>{Tamberin::ToLowerPath(absolute + "/g.JPG")}, preloader.ParseFolder(absolute));
}

TEST_F(CResourcePreloadManagerTest, NamesHoldingAZeroByteListNothing) {
  // Cut at the zero byte, each would name the program's folder or Tree; "\0" alone, walked
  // on, named the program's folder at every depth and never ended.
  File("Tree/a.png", 10);
  File("b.png", 10);
  CResourcePreloadManager preloader(1);
  // Each of these names holds a zero byte somewhere, and every one must list nothing. The message
  // prints name.size() to tell the failing case apart.
  for (const std::string& name : {std::string(1, '\0'), std::string("\0Tree", 5), std::string("Tree\0", 5),
                                  std::string("Tree/\0/x", 8), std::string("\0\0", 2)})
    EXPECT_TRUE(preloader.ParseFolder(name).empty()) << name.size();
  Tamberin::CScriptManager* host = Tamberin::CScriptManager::Instance();
  // Lua decodes '\0' in the script to a single zero byte, so the same refusal holds for script
  // calls, while plain Tree still lists its one png.
  host->DoString("listed = GResourcePreloadManager:ParseFolder('\\0'):size() .. ' ' ..\n"
                 "         GResourcePreloadManager:ParseFolder('Tree\\0'):size() .. ' ' ..\n"
                 "         GResourcePreloadManager:ParseFolder('Tree'):size()");
  lua_State* L = host->GetState();
  lua_getglobal(L, "listed");
  const char* listed = lua_tostring(L, -1);
  EXPECT_EQ("0 0 1", std::string(listed ? listed : "(none)"));
  lua_pop(L, 1);
}

// Group names are lowercased with backslashes, while texture names keep their case. Naming
// level/ONE again keeps the first list (a.png, B.png) rather than adding c.png, an empty list
// makes no group, and a new name goes to the back. New entries start not loaded, at distance 0.
TEST_F(CResourcePreloadManagerTest, AGroupNamedAgainIsOnlyMadeCurrent) {
  CResourcePreloadManager preloader(1);
  EXPECT_FALSE(preloader.HasWorker()) << "one processor, no worker";
  preloader.PreloadTextures("Empty", {});
  preloader.PreloadTextures("Level\\One", {"a.png", "B.png"});
  preloader.PreloadTextures("level/ONE", {"c.png"});
  preloader.PreloadTextures("two", {"d.png"});
  const std::list<Tamberin::SPreloadGroup> groups = preloader.GetGroups();
  ASSERT_EQ(2u, groups.size());
  EXPECT_EQ("level\\one", groups.front().name);
  ASSERT_EQ(2u, groups.front().textures.size());
  EXPECT_EQ("a.png", groups.front().textures.front().name);
  EXPECT_EQ("B.png", groups.front().textures.back().name);
  EXPECT_FALSE(groups.front().textures.front().loaded);
  EXPECT_EQ(0, groups.front().distance);
  EXPECT_EQ("two", groups.back().name);
}

// While the preloader exists, Lua reaches it as GResourcePreloadManager, and every setter can be
// called from script. A distance of 0 is stored as 1, and the JPG limit of 300001 admits b.jpg at
// 300000 bytes.
TEST_F(CResourcePreloadManagerTest, ScriptsReachTheOneInstanceByItsGlobal) {
  File("Tree/b.jpg", 300000);
  CResourcePreloadManager preloader(1);
  Tamberin::CScriptManager* host = Tamberin::CScriptManager::Instance();
  host->DoString("GResourcePreloadManager:SetMaxSizeJPG(300001)\n"
                 "GResourcePreloadManager:SetDistanceToPurge(0)\n"
                 "GResourcePreloadManager:SetThreadResourceLoadDelay(0.5)\n"
                 "GResourcePreloadManager:SetFPSThrashold(30)\n"
                 "GResourcePreloadManager:SetFPSBufferSize(4)\n"
                 "GResourcePreloadManager:SetMaxSizePNG(1)\n"
                 "GResourcePreloadManager:SetMaxSizeDDS(1)");
  EXPECT_EQ(1u, preloader.GetDistanceToPurge()) << "0 is stored as 1";
  EXPECT_EQ(std::vector<std::string>{"tree\\b.jpg"}, preloader.ParseFolder("Tree"));
}

// Lua receives ParseFolder's result as a list with size() and zero-based get(). Passing that list
// to PreloadTextures makes the group level with its names in the same order, while the empty list
// from ParseFolder('') makes no group.
TEST_F(CResourcePreloadManagerTest, ScriptsListAFolderAndNameItsImagesAsAGroup) {
  File("Tree/a.png", 10);
  File("Tree/b/C.jpg", 10);
  CResourcePreloadManager preloader(1);
  Tamberin::CScriptManager* host = Tamberin::CScriptManager::Instance();
  host->DoString("local list = GResourcePreloadManager:ParseFolder('Tree')\n"
                 "listed = list:size() .. ' ' .. list:get(0) .. ' ' .. list:get(1)\n"
                 "GResourcePreloadManager:PreloadTextures('Level', list)\n"
                 "GResourcePreloadManager:PreloadTextures('Empty', GResourcePreloadManager:ParseFolder(''))");
  lua_State* L = host->GetState();
  lua_getglobal(L, "listed");
  const char* listed = lua_tostring(L, -1);
  EXPECT_EQ("2 tree\\a.png tree\\b\\c.jpg", std::string(listed ? listed : "(none)"));
  lua_pop(L, 1);
  const std::list<Tamberin::SPreloadGroup> groups = preloader.GetGroups();
  ASSERT_EQ(1u, groups.size()) << "an empty list names no group";
  EXPECT_EQ("level", groups.front().name);
  std::vector<std::string> names;
  for (const Tamberin::SPreloadTexture& texture : groups.front().textures) names.push_back(texture.name);
  EXPECT_EQ((std::vector<std::string>{"tree\\a.png", "tree\\b\\c.jpg"}), names);
}

// Once the preloader is destroyed, the global no longer reaches it. The Lua call raises an error,
// which pcall reports as false.
TEST_F(CResourcePreloadManagerTest, AScriptCallAfterTheInstanceIsGoneFailsCleanly) {
  Tamberin::CScriptManager* host = Tamberin::CScriptManager::Instance();
  { CResourcePreloadManager preloader(1); }
  host->DoString("ok = pcall(function() GResourcePreloadManager:SetMaxSizePNG(1) end)");
  lua_State* L = host->GetState();
  lua_getglobal(L, "ok");
  EXPECT_TRUE(lua_isboolean(L, -1) && !lua_toboolean(L, -1));
  lua_pop(L, 1);
}

TEST_F(CResourcePreloadManagerTest, TheWorkerStartsOnSeveralProcessorsAndAlwaysStops) {
  // Read before any cycle runs, so it can be compared with the main thread's policy after all the
  // cycles.
  const int mainPolicy = testsupport::SchedulingPolicy();
  // A stop that a waiting worker could miss would hang one of these cycles for good; on a busy
  // machine the idle-priority workers only make them slow, so the cycles must stop moving on.
  std::atomic<int> done{0};
  // Each of the 1000 cycles makes a preloader told of 2 processors and expects it to have a
  // worker. Odd cycles also call Stop before the destructor stops the worker again.
  auto cycles = std::async(std::launch::async, [&done] {
    for (int i = 0; i < 1000; ++i) {
      CResourcePreloadManager preloader(2);
      if (!preloader.HasWorker()) return false;
      if (i % 2) preloader.Stop();  // a stop before the destructor's is harmless
      ++done;
    }
    return true;
  });
  // seen starts at -1, so the first timeout always passes. After that, any 60 second slice in
  // which done did not move fails the test.
  for (int seen = -1; cycles.wait_for(std::chrono::seconds(60)) != std::future_status::ready; seen = done) {
    ASSERT_NE(seen, done.load()) << "a worker did not stop";
  }
  EXPECT_TRUE(cycles.get());
  EXPECT_EQ(mainPolicy, testsupport::SchedulingPolicy()) << "the calling thread is never raised";
}

}  // namespace
