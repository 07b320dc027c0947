// The game's global script API as scripts use it: angles, spline keys, animations by texture
// name and who keeps them (a game object, the catalog, a holder across a purge), delayed calls
// without a timer, lists read out of range, C++ failures seen as Lua errors, and the current
// music's length.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "AudioFiles.h"
#include "tests/engine/DdsFiles.h"
#include "scene/CAnimation.h"
#include "tests/src/Base/GameAppFixture.h"
#include "tests/src/Level/LevelFixture.h"
#include "Tamberin/Core/App/CCursor.h"
#include "Tamberin/Core/Audio/CAudioManager.h"
#include "Tamberin/Core/Resources/CResourceManager.h"
#include "Tamberin/Core/Script/CScriptManager.h"
#include "engine/Drawing/velaAnimation.h"
#include "engine/Resources/velaResourceCatalog.h"
#include "scene/CAnimationEffector.h"
#include "scene/CParticleSystemEntity.h"
#include "engine/Drawing/velaParticleSystem.h"
#include "src/Base/GameManager/ScriptFunctions.h"

namespace {

using Tamberin::CScriptManager;

class ScriptApiTest : public testsupport::GameAppFixture {
 protected:
  // Runs the chunk, then reads the global "result" as text.
  std::string Lua(const std::string& chunk) {
    CScriptManager::Instance()->DoString("result = nil " + chunk);
    lua_State* L = CScriptManager::Instance()->GetState();
    const luabind::object result = luabind::globals(L)["result"];
    return luabind::type(result) == LUA_TSTRING ? luabind::object_cast<std::string>(result) : "nil";
  }
  // Whether the call in the chunk raised a Lua error, and its message.
  std::string Fails(const std::string& call) {
    return Lua("local ok, message = pcall(function() " + call + " end) result = ok and 'ok' or tostring(message)");
  }
};

TEST_F(ScriptApiTest, FixAngleLeavesTheScriptsNumberAndWrapsInCxx) {
  EXPECT_EQ("7", Lua("local a = 7 fix_angle(a) result = tostring(a)"));
  struct Case {
    float angle, wrapped;
  };
  for (const Case& c : {Case{7.0f, 7.0f - 6.2831855f}, Case{-1.0f, 6.2831855f - 1.0f}, Case{0.0f, 0.0f},
                        Case{6.2831855f, 0.0f}}) {
    float angle = c.angle;
    Tamberin::FixAngle(angle);
    EXPECT_NEAR(c.wrapped, angle, 1e-5f) << c.angle;
  }
  // Too large for steps of a turn, or not a number at all: no endless loop.
  float huge = 1.0e30f, infinite = std::numeric_limits<float>::infinity();
  Tamberin::FixAngle(huge);
  Tamberin::FixAngle(infinite);
  EXPECT_TRUE(huge >= 0.0f && huge < 6.2831855f) << huge;
  EXPECT_TRUE(std::isinf(infinite));
}

TEST_F(ScriptApiTest, SplineKeysCountPlusOneAndACountOutOfRangeIsAnError) {
  lua_State* L = CScriptManager::Instance()->GetState();
  using Effector = OrrinFramework::CAnimationEffector;
  // The keys of each channel after the calls with that count on one effector, and the last call's
  // outcome.
  const auto keys = [&](int count, std::string* outcome, int calls = 1) {
    Effector effector;
    luabind::globals(L)["effector"] = &effector;
    for (int call = 0; call < calls; ++call)
      *outcome = Fails("MakePositionKeysBySpline(effector, Vector(0, 0), Vector(0, 100), Vector(100, 100), "
                       "Vector(100, 0), " + std::to_string(count) + ", 2, 0.5)");
    luabind::globals(L)["effector"] = luabind::nil;
    EXPECT_EQ(effector.GetKeys(Effector::kX).size(), effector.GetKeys(Effector::kY).size());
    return effector.GetKeys(Effector::kX);
  };
  std::string outcome;
  struct Case {
    int count;
    size_t keys;
  };
  // Half a million keys: each key set finds one of its time without scanning the others.
  for (const Case& c : {Case{1, 2}, Case{0, 1}, Case{10001, 10002}, Case{500000, 500001}}) {
    EXPECT_EQ(c.keys, keys(c.count, &outcome).size()) << c.count;
    EXPECT_EQ("ok", outcome);
  }
  // Made again on the same effector, a long spline replaces each key by one of its time as cheaply
  // as it set them, and the keys stand as one call leaves them.
  const auto twice = keys(1 << 18, &outcome, 2);
  EXPECT_EQ("ok", outcome);
  EXPECT_EQ(keys(1 << 18, &outcome), twice);
  const auto xs = keys(1, &outcome);
  ASSERT_EQ(2u, xs.size());
  EXPECT_FLOAT_EQ(0.5f, xs.front().first);
  EXPECT_FLOAT_EQ(2.5f, xs.back().first);
  EXPECT_FLOAT_EQ(100.0f, xs.back().second) << "the end point";
  EXPECT_TRUE(keys(-1, &outcome).empty());
  EXPECT_NE(std::string::npos, outcome.find("negative")) << outcome;
  EXPECT_TRUE(keys(std::numeric_limits<int>::max(), &outcome).empty());
  EXPECT_NE(std::string::npos, outcome.find("above")) << outcome;
}

TEST_F(ScriptApiTest, CreateAnimationLooksTheTextureUpInLowerCaseThenAsDds) {
  EXPECT_EQ("true", Lua("result = tostring(CreateAnimation('DATA/TEXTURES/LOGO.PNG', 0, 0, 64, 64, 1, 1) ~= nil)"));
  // A folder whose own name has no capitals, holding only the DDS form of the picture.
  const std::string folder = "/tmp/gameapp-dds-" + std::to_string(getpid()) + "/";
  std::filesystem::create_directories(folder + "data");
  const uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  std::vector<uint8_t> dds = testdds::Header(1, 1, 1, 0x41, nullptr, masks);
  dds.insert(dds.end(), {0x20, 0x40, 0x60, 0xFF});
  std::ofstream(folder + "data/x.dds", std::ios::binary).write(reinterpret_cast<const char*>(dds.data()), std::streamsize(dds.size()));
  std::string upper = folder + "DATA/X.PNG";
  const std::unique_ptr<Tamberin::CAnimation> found(Tamberin::CreateFrameAnimation(upper, 0, 0, 1, 1, 1, 1));
  EXPECT_NE(0u, found->GetTexture()) << "found as " << folder << "data/x.dds";
  const std::unique_ptr<Tamberin::CAnimation> missing(Tamberin::CreateFrameAnimation(folder + "NONE.PNG", 0, 0, 1, 1, 1, 1));
  EXPECT_EQ(0u, missing->GetTexture()) << "made all the same, without a texture";
  std::filesystem::remove_all(folder);
}

// Cursor and animation entities hold the catalog's animations; a script's reference only watches.
TEST_F(ScriptApiTest, APurgeLeavesWhatIsHeldAndAScriptsReferenceFailsOnceItsAnimationIsFreed) {
  struct Case {
    const char* holder;
    const char* hold;  // Lua that makes the holder of NAME
    const char* name;
    int group;  // the animation's, purged
    bool kept;
  };
  const Case cases[] = {
      {"the cursor", "", "CursorDefault", 1, true},
      {"an entity", "entity = CreateAnimationEntity() entity:SetAnimRef(NAME)", "data/texture/logo/logo.png", 2, true},
      {"an entity gone", "local e = CreateAnimationEntity() e:SetAnimRef(NAME) e:Destroy()",
       "data/texture/logo/logo.png", 2, false},
      {"nothing", "", "HintStrip", 1, false},
  };
  velaResourceCatalog* catalog = app->GetResourceCatalog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holder);
    CScriptManager::Instance()->DoString("NAME = '" + std::string(c.name) + "' " + c.hold + " kept = GetAnimation(NAME)");
    Frame();
    Frame();
    const velaAnimation* held = catalog->FetchAnimation(c.name);
    ASSERT_NE(nullptr, held);
    const velaTexture texture = held->GetTexture();
    ASSERT_LT(0, vela->Texture_Width(texture, true));
    CScriptManager::Instance()->DoString("CreateMovieScreen('p'):Purge(" + std::to_string(c.group) + ")");
    Frame();  // the cursor and the entity draw what they hold
    Frame();
    const std::string use = Fails("return kept:GetFrames()");
    if (c.kept) {
      EXPECT_EQ("ok", use);
      EXPECT_EQ(held, catalog->FetchAnimation(c.name));
      EXPECT_LT(0, vela->Texture_Width(texture, true)) << "the texture it draws with stays";
    } else {
      EXPECT_NE(std::string::npos, use.find("object was deleted")) << use;
      EXPECT_EQ(0, vela->Texture_Width(texture, true));
    }
    CScriptManager::Instance()->DoString("kept = nil if entity then entity:Destroy() entity = nil end collectgarbage()");
    Frame();
  }
  EXPECT_EQ(app->GetCustomCursor()->animation.get(), catalog->FetchAnimation("CursorDefault"));
  EXPECT_EQ("nil", Lua("result = tostring(GetAnimation('none'))"));
  // A name is looked up whole: one cut at a zero byte names nothing.
  EXPECT_EQ("nil", Lua("result = tostring(GetAnimation('CursorDefault\\0x'))"));
}

TEST_F(ScriptApiTest, ScriptMisuseBecomesLuaErrors) {
  CScriptManager::Instance()->DoString("GM:SetCurrentScreen(nil)");
  EXPECT_NE(std::string::npos, Fails("Timer('Nothing', 1, nil)").find("no screen"));
  EXPECT_NE(std::string::npos, Fails("TimerDoString('x = 1', 1, nil)").find("no screen"));
  EXPECT_NE(std::string::npos, Fails("ParseToolsDirectory('data/no/such/tools')").find("no/such")) << "a C++ exception";
  EXPECT_NE("ok", Fails("ExplodeString('a,b', ','):get(2)"));
  EXPECT_EQ("ok", Fails("assert(ExplodeString('a,,b', ','):get(1) == 'b')"));
  EXPECT_NE("ok", Fails("SetFocusTo(nil)"));
  EXPECT_EQ("false", Lua("result = tostring(IsDebugMode())"));
}

TEST_F(ScriptApiTest, GlobalDelayedCallsWaitWhileTheTimerIsPaused) {
  CScriptManager::Instance()->DoString(
      "fired = '' GTimerDoString('fired = fired .. \"g\"', 0.1)");
  app->Update(0.05f);
  EXPECT_EQ("", Lua("result = fired"));
  CScriptManager::Instance()->DoString("GTimerPause()");
  EXPECT_EQ("true", Lua("result = tostring(GTimerPaused())"));
  app->Update(0.1f);
  EXPECT_EQ("", Lua("result = fired")) << "the paused global timer holds its action";
  CScriptManager::Instance()->DoString("GTimerContinue()");
  for (int i = 0; i < 5 && Lua("result = fired").empty(); ++i) Frame();
  EXPECT_EQ("g", Lua("result = fired"));
}

TEST_F(ScriptApiTest, TheMusicLengthCountsTheStreamsOwnRate) {
  testsupport::TempFolder folder;
  const std::string file = folder / "half.wav";
  ASSERT_TRUE(testsupport::WriteAudio(file, 0x010002, 1, 22050, testsupport::Sine(22050, 1, 50, 0.2f)));
  EXPECT_EQ("0", Lua("result = tostring(GetCurrentMusicTrackDuration())"));
  CScriptManager::Instance()->DoString("LoadMusic('half', '" + file + "') PlayMusic('half', false)");
  if (!app->GetAudioManager()->GetDevice()) GTEST_SKIP() << "no audio device";
  EXPECT_EQ("half", Lua("result = GetCurrentMusicTrackName()"));
  EXPECT_EQ("1.000", Lua("result = string.format('%.3f', GetCurrentMusicTrackDuration())"));
}

// Each call that takes a file name from a script, given an existing file's name followed by a
// zero byte and more, does what it does for a missing file: cut at the zero byte, the name would
// be the existing file's.
TEST_F(ScriptApiTest, ANameHoldingAZeroByteLoadsWhatAMissingNameLoads) {
  testsupport::TempFolder folder;
  ASSERT_TRUE(testsupport::WriteAudio(folder / "a.wav", 0x010002, 1, 22050, testsupport::Sine(2205, 1, 50, 0.2f)));
  std::string particles(velaParticleSystemInfo::kFileSize, '\0');
  particles[4] = 7;  // particles a second
  std::ofstream(folder / "a.psi", std::ios::binary) << particles;
  const uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  std::vector<uint8_t> dds = testdds::Header(3, 2, 1, 0x41, nullptr, masks);
  dds.resize(dds.size() + 3 * 2 * 4, 0x80);
  std::ofstream(folder / "a.dds", std::ios::binary)
      .write(reinterpret_cast<const char*>(dds.data()), std::streamsize(dds.size()));
  std::ofstream(folder / "a.lua") << "ran = true function Probe() return {} end";
  const std::string state = folder / "a.xml";
  CScriptManager::Instance()->DoString("local s = CGameState('" + state + "') s:AddState('k', 'v') s:Save('" + state + "')");
  ASSERT_TRUE(std::filesystem::exists(folder / "a.xml"));
  if (!app->GetAudioManager()->GetDevice()) GTEST_SKIP() << "no audio device";

  Tamberin::CAudioManager* audio = app->GetAudioManager();
  lua_State* L = CScriptManager::Instance()->GetState();
  struct Case {
    std::string whole;                  // an existing file's or catalogue entry's name
    std::string chunk;                  // reads the globals "name" and "key", may set "result"
    std::function<std::string()> probe;  // what the call left, read from C++ after the chunk
  };
  std::string key;
  const auto lua = [&] {
    const luabind::object result = luabind::globals(L)["result"];
    return luabind::type(result) == LUA_TSTRING ? luabind::object_cast<std::string>(result) : "nil";
  };
  const Case cases[] = {
      {folder / "a.wav", "LoadSound(key, name)", [&] { return std::to_string(audio->HasSound(key)); }},
      {folder / "a.wav", "LoadMusic(key, name)", [&] { return std::to_string(audio->HasMusic(key)); }},
      {folder / "a.wav", "LoadAmbientSound(key, name)", [&] { return std::to_string(audio->HasAmbientSound(key)); }},
      {folder / "a.psi", "made = CreateParticleSystemEntity(name, '')",
       [&] {
         const auto* made = luabind::object_cast<OrrinFramework::CParticleSystemEntity*>(luabind::globals(L)["made"]);
         return std::to_string(made->GetParticleSystem()->info.nEmission);
       }},
      {folder / "a.dds", "result = tostring(CreateAnimationByTextureName(name):GetWidth())", lua},
      {folder / "a.lua", "ran = nil CreateScriptedScreen(name, 'Probe') result = tostring(ran)", lua},
      {folder / "a.xml", "result = tostring(CGameState(name):HasState('k'))", lua},
      {folder / "a.xml", "result = tostring(CGameState('" + folder / "b.xml" + "'):Load(name))", lua},
      {folder / "a.xml",
       "local s = CGameState('" + folder / "b.xml" + "') s:AddState('j', 'v') s:Save(name) "
       "result = tostring(CGameState('" + folder / "a.xml" + "'):HasState('j'))",
       lua},
      {"CursorGlass", "GetGameApp():SetCustomCursor(name)",
       [&] { return std::to_string(app->GetCustomCursor() && app->GetCustomCursor()->animation); }},
  };
  int run = 0;
  for (const Case& c : cases) {
    // The cut name first, so nothing the whole name loads is found again by it.
    std::vector<std::string> seen;
    for (const std::string& name : {c.whole + std::string("\0junk", 5), folder / "missing", c.whole}) {
      key = "k" + std::to_string(run++);
      lua_pushlstring(L, name.data(), name.size());
      lua_setglobal(L, "name");
      lua_pushstring(L, key.c_str());
      lua_setglobal(L, "key");
      CScriptManager::Instance()->DoString("result = nil made = nil " + c.chunk);
      seen.push_back(c.probe());
    }
    EXPECT_EQ(seen[1], seen[0]) << c.chunk << ": the cut name did what the missing one does";
    EXPECT_NE(seen[1], seen[2]) << c.chunk << ": the existing one was not loaded (" << seen[2] << ")";
  }
}

class ScriptApiLevelTest : public testsupport::LevelFixture {};

// The script made the animation; the object it gave it to draws it until the object goes, whatever
// the script does with its own reference.
TEST_F(ScriptApiLevelTest, AnAnimationAnObjectTookGoesWithTheObjectNotWithTheScriptsReference) {
  MakeLevel();
  for (const std::string holder : {"play_field", "play_field:GetLevelScreen()"}) {
    SCOPED_TRACE(holder);
    RunLua("holder = " + holder +
           " kept = CreateAnimation('box.png', 0, 0, 40, 40, 1, 1)"
           " holder:CreateObject('kept', kept, 200, 200, 1, 0, 1, 1)"
           " holder:CreateObject('dropped', CreateAnimation('box.png', 0, 0, 20, 20, 1, 1), 300, 200, 1, 0, 1, 1)"
           " CreateAnimation('box.png', 0, 0, 10, 10, 1, 1) collectgarbage() collectgarbage()");
    Frame();  // the objects draw their animations
    Frame();
    RunLua("record('widths', kept:GetWidth(), holder:GetObject('dropped'):GetAnimation():GetWidth())"
           " holder:DeleteObject('kept') holder:DeleteObject('dropped')");
    Frame();
    Frame();
    RunLua("local ok, message = pcall(function() return kept:GetWidth() end) record('then', ok, message)"
           " kept = nil holder = nil collectgarbage()");
    const std::vector<std::string> lines = Heard({"widths ", "then "});
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("widths 40 20", lines[0]);
    EXPECT_EQ(0u, lines[1].find("then false ")) << lines[1];
    EXPECT_NE(std::string::npos, lines[1].find("object was deleted")) << lines[1];
    RunLua("calls = {}");
  }
  EXPECT_TRUE(LuaErrors().empty()) << LuaErrors()[0];
}

}  // namespace
