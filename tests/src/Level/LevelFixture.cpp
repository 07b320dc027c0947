/*
 * Builds a level test fixture on the scene harness. SetUp moves the process into the fixture's
 * folder and installs the game factory and a string table. It then copies a font, writes test
 * pictures and Lua scripts, and runs a prelude whose Recorder and global handlers log every event
 * through `record`. MakeLevel stores a Lua BUILD function, which the level script's TestLevel
 * calls, and then makes the new level current. TearDown destroys the level first if it still
 * lives, then the game manager, and restores the working folder. Heard, Log and LogEntries read
 * back what the scripts recorded and what Log.html holds.
 */
#include "LevelFixture.h"

#include <fstream>
#include <iterator>

#include "../../Tamberin/Core/TextureFiles.h"
#include "TestData.h"
#include "Tamberin/Core/Script/CConsole.h"
#include "Tamberin/Core/Text/CStringTable.h"
#include "src/Base/CFactory.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Level/CPlayField.h"

namespace testsupport {

namespace {

// Every event becomes a line; tests put handlers into HANDLERS and quieten events in QUIET.
const char kPrelude[] = R"(
-- The console asks for this when a first error brings it up, as the game's start-up script has it.
function RegisterConsoleCommands() end
function Describe(v)
  if v == '' then return "''" end
  if type(v) == 'number' then return string.format('%g', v) end
  if type(v) == 'userdata' then
    local ok, name = pcall(function() return v:GetName() end)
    if ok then return name end
    local okx, x = pcall(function() return v.x end)
    if okx and x then return string.format('(%g,%g)', v.x, v.y) end
  end
  return tostring(v)
end
function Log(event, ...)
  local parts = {event}
  for i = 1, select('#', ...) do parts[#parts + 1] = Describe(select(i, ...)) end
  record(table.concat(parts, ' '))
end
-- The Lua state outlives each test: what a test may set starts afresh. Members named in ABSENT
-- (with their prefix) are missing from the recorders.
HANDLERS, BUILD, CHEATS, SKIP_PART, ABSENT = {}, nil, nil, nil, {}
QUIET = {OnUpdate = true, OnMouseMove = true, OnUpdateCursorOverObject = true, PanelOnUpdate = true}
function Recorder(prefix)
  return setmetatable({}, {__index = function(t, key)
    if ABSENT[prefix .. key] then return nil end
    return function(self, ...)
      if not QUIET[key] then Log(prefix .. key, ...) end
      if HANDLERS[prefix .. key] then return HANDLERS[prefix .. key](...) end
    end
  end})
end
for _, name in ipairs({'PanelOnObjectMouseLeave', 'PanelOnObjectMouseEnter', 'PanelOnObjectMouseDown',
                       'PanelOnObjectMouseUp', 'ShowIngameMenu', 'PanelSetMode', 'PanelOnButtonPress',
                       'HintFailed', 'HideHOPanel', 'ShowAllHOPanels', 'PanelOnUpdate', 'PlayHintComposition'}) do
  _G[name] = function(...)
    if not QUIET[name] then Log(name, ...) end
    if HANDLERS[name] then return HANDLERS[name](...) end
  end
end
function ScreenDidFinish(screen) end
EXTRA_HINTS = {}
function GetAdditionalHintObjects(list)
  for _, name in ipairs(EXTRA_HINTS) do list:push_back(name) end
end
)";

// The panel lays its four parts 256 pixels apart from x 128 (128, 384, 640, 896) at y 720, leaves
// out the one named by SKIP_PART, then sets mode 1.
const char kPanel[] = R"(
PARTS = {'HOPanelLeft', 'HOPanelCenterLeft', 'HOPanelCenterRight', 'HOPanelRight'}
function PanelOnSceneLoad(panel)
  Log('PanelOnSceneLoad')
  for i, name in ipairs(PARTS) do
    if name ~= SKIP_PART then
      panel:CreateObject(name, CreateAnimationByTextureName('part.png'), 128 + (i - 1) * 256, 720, 0, 0, 1, 1)
    end
  end
  panel:SetMode(1)
end
)";

// The icon table belongs to each inventory, but the two handlers are global keys in HANDLERS, so
// the inventory made last answers AddTool and GetToolObject.
const char kInventory[] = R"(
function CInventory(name, screen)
  local inventory = Recorder('Inventory.')
  local icons = {}
  HANDLERS['Inventory.AddTool'] = function(tool)
    icons[tool] = screen:CreateObject(tool, CreateAnimationByTextureName('box.png'), 980, 600, 5, 0, 1, 1)
  end
  HANDLERS['Inventory.GetToolObject'] = function(tool) return icons[tool] end
  return inventory
end
)";

// The recorder has an empty prefix, so level events are logged and looked up in HANDLERS under
// their bare names; BUILD runs inside the level's construction.
const char kLevel[] = R"(
function TestLevel(name)
  local level = Recorder('')
  if BUILD then BUILD(play_field, play_field:GetLevelScreen()) end
  return level
end
)";

// Cheats are on only when a test sets CHEATS to exactly true; nil or any other value keeps them
// off.
const char kInit[] = "function AreCheatsEnabled() return CHEATS == true end\n";

void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  // Binary mode writes the script text byte for byte; an existing file is overwritten.
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

void LevelFixture::SetUp() {
  SceneHarness::SetUp();
  previousFolder_ = std::filesystem::current_path();
  // The level reads level.lua and data/Scripts by relative path, so this must stay the working
  // folder until TearDown restores the previous one.
  std::filesystem::current_path(folder.Path());
  Application()->SetFactory(new Tamberin::CFactory);
  Write(folder / "strings.txt",
        "[VELASTRINGTABLE]\nTASK_CUP = \"Cup\"\nTASK_CUPS = \"cups\"\nTASK_COIN = \"Coin\"\nTASK_KEY = \"Key\"\nTASK_PLATE = \"Cup\"\n"
        "TASK_EMPTY = \"\"\n");
  // Loaded before any level so task keys resolve; TASK_PLATE shares "Cup" with TASK_CUP, giving
  // two tasks of equal width.
  Tamberin::CStringTable::Instance().Load(folder / "strings.txt");
  std::string data;
  ASSERT_TRUE(TestDataFolder(&data));
  std::filesystem::create_directories(folder / "data/Font");
  std::filesystem::copy_file(data + "/fonts/sans16.fnt", folder / "data/Font/myriad_pro18.fnt");
  std::filesystem::copy_file(data + "/fonts/sans16.png", folder / "data/Font/sans16.png");
  WriteImage(folder / "box.png", 40, 40, kOpaque);
  WriteImage(folder / "part.png", 256, 96, 0xFF202020u);
  // Opaque but for a transparent square in the middle.
  std::vector<uint32_t> holed(40 * 40, kOpaque);
  // Rows and columns 15 to 24 give a 10 x 10 hole centred in the 40 x 40 picture, indexed row by
  // row as y * 40 + x.
  for (int y = 15; y < 25; ++y)
    for (int x = 15; x < 25; ++x) holed[size_t(y) * 40 + size_t(x)] = 0;
  WriteImage(folder / "holed.png", 40, 40, holed);
  Write(folder / "data/Scripts/GameInit.lua", kInit);
  Write(folder / "data/Scripts/screens/panel.lua", kPanel);
  Write(folder / "data/Scripts/screens/inventory.lua", kInventory);
  Write(folder / "level.lua", kLevel);
  // The prelude runs in every SetUp because the Lua state outlives each test; it resets HANDLERS,
  // BUILD, CHEATS, SKIP_PART, ABSENT and EXTRA_HINTS.
  RunLua(kPrelude);
  // The process's console may still be up from an earlier test; the zone overlay looks at it.
  Tamberin::CConsole::Instance()->SetVisible(false);
}

void LevelFixture::TearDown() {
  // The level goes first: its field saves the profiles through the game manager.
  if (!levelLife_.expired()) level->Destroy();
  Frame();
  Frame();
  Tamberin::CGameManager::DestroyInstance();
  Tamberin::CPlayField::SetTrackObjectUnderMouse(false);
  Tamberin::CStringTable::Instance().Load(folder / "none.txt");
  std::filesystem::current_path(previousFolder_);
  SceneHarness::TearDown();
}

Tamberin::CLevelScreen* LevelFixture::MakeLevel(const std::string& build) {
  // The build text becomes a function body; an empty build still gives a function, so TestLevel
  // always calls BUILD.
  RunLua("BUILD = function(field, level) " + build + " end");
  level = new Tamberin::CLevelScreen("TestLevel", "level.lua");
  levelLife_ = level->GetLifeline().Watch();
  Tamberin::CGameManager::GetInstance()->SetCurrentScreen(level);
  Frame();
  return level;
}

CGameObject* LevelFixture::Object(const std::string& name, float x, float y, float z, const std::string& picture) {
  return level->GetPlayField()->CreateObject(name, Tamberin::CreateAnimationByTextureName(picture), x, y, z, 0, 1, 1);
}

std::vector<std::string> LevelFixture::Heard(const std::vector<std::string>& prefixes) {
  std::vector<std::string> lines;
  for (const std::string& line : Recorded())
    for (const std::string& prefix : prefixes)
      if (line.rfind(prefix, 0) == 0) {
        lines.push_back(line);
        break;
      }
  return lines;
}

std::string LevelFixture::Log() const {
  std::ifstream in(folder / "Log.html");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int LevelFixture::LogEntries(const std::string& text) const {
  const std::string log = Log();
  int count = 0;
  // The search resumes one character past each hit, so overlapping matches count: "aa" in "aaa"
  // counts 2.
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
  return count;
}

void LevelFixture::Click(int x, int y) {
  // Each of the press and the release gets its own frame, so handlers see them in separate
  // updates.
  MouseButton(true, x, y);
  Frame();
  MouseButton(false, x, y);
  Frame();
}

}  // namespace testsupport
