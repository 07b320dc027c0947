-- Level 1 of the demo: a room with two cups and a coin to find. The coin lies in the chest, which
-- the key on the floor opens. Every event but the per-frame ones goes to the log as
-- "<event> <arguments>" (objects by name, '' for an empty string).

local function Describe(value)
  if value == '' then return "''" end
  if type(value) == 'number' then return string.format('%g', value) end
  if type(value) == 'userdata' then
    local ok, name = pcall(function() return value:GetName() end)
    if ok then return name end
  end
  return tostring(value)
end

local function LogEvent(event, ...)
  local parts = {event}
  for i = 1, select('#', ...) do parts[#parts + 1] = Describe(select(i, ...)) end
  Log(table.concat(parts, ' '))
end

-- name, picture, x, y, z
local OBJECTS = {
  {'background', 'room', 512, 384, 0},
  {'cup1', 'cup1', 430, 442, 10},
  {'cup2', 'cup2', 200, 224, 10},
  {'area_tooltarget_chest', 'chest', 170, 560, 10},
  {'coin', 'coin', 300, 612, 12},
  {'key', 'key', 880, 570, 10},
}

local Level = {}
Level.__index = Level

function Level1(name)
  local level = setmetatable({name = name}, Level)
  for _, object in ipairs(OBJECTS) do
    local picture = CreateAnimationByTextureName('data/Texture/Scenes/Level1/' .. object[2] .. '.png')
    play_field:CreateObject(object[1], picture, object[3], object[4], object[5], 0, 1, 1)
  end
  play_field:IgnoreOnTestPoint('background')
  play_field:GetObject('coin'):SetVisible(false)
  local screen = play_field:GetLevelScreen()
  local cups = CTask('TASK_CUP', 'TASK_CUPS')
  cups:AddObject('cup1')
  cups:AddObject('cup2')
  screen:AddTask(cups)
  local coin = CTask('TASK_COIN')
  coin:AddObject('coin')
  screen:AddTask(coin)
  return level
end

-- Per frame: not logged.
function Level:OnUpdate(dt) end
function Level:OnMouseMove(from, to) end
function Level:OnUpdateCursorOverObject(object) end

function Level:OnLoaded() LogEvent('OnLoaded') end
function Level:OnDestroy() LogEvent('OnDestroy') end
function Level:OnButtonPress(name) LogEvent('OnButtonPress', name) end
function Level:OnObjectMouseEnter(object) LogEvent('OnObjectMouseEnter', object) end
function Level:OnObjectMouseLeave(object) LogEvent('OnObjectMouseLeave', object) end
function Level:OnObjectMouseUp(object) LogEvent('OnObjectMouseUp', object) end
function Level:OnObjectFound(object) LogEvent('OnObjectFound', object) end
function Level:OnSetTool(tool) LogEvent('OnSetTool', tool) end
function Level:OnToolFound(object) LogEvent('OnToolFound', object) end
function Level:OnLastItemFound(name) LogEvent('OnLastItemFound', name) end
function Level:OnObjectReachPanel(object) LogEvent('OnObjectReachPanel', object) end

function Level:OnObjectMouseDown(object)
  LogEvent('OnObjectMouseDown', object)
  local name = object:GetName()
  if play_field:GetLevelScreen():IsTaskObject(name) then
    play_field:OnObjectFound(object)
  elseif name == 'key' then
    play_field:OnToolFound('key', object, object)
    play_field:DeleteObject('key')
  end
end

-- Over nothing the field passes the empty tool name alone.
function Level:OnToolApply(...)
  LogEvent('OnToolApply', ...)
  local tool, object = ...
  if tool == 'key' and object and object:GetName() == 'area_tooltarget_chest' then
    play_field:SetTool('')
    play_field:GetLevelScreen():GetInventory():DeleteObject('key')
    play_field:GetObject('coin'):SetVisible(true)
  end
end

-- The comic takes over from the finished level; its end shows the credits.
function Level:OnAllItemsFound()
  LogEvent('OnAllItemsFound')
  ShowComic()
  play_field:GetLevelScreen():DestroySelf()
end

-- While the coin is still in the chest, the hint may point at the chest.
function GetAdditionalHintObjects(list)
  if play_field:HasObject('coin') and not play_field:GetObject('coin'):IsVisible() then
    list:push_back('area_tooltarget_chest')
  end
end

-- The hint strip over the target for a second.
HINT_STRIPS = {}
function PlayHintComposition(x, y, z, scale, texture)
  LogEvent('PlayHintComposition', x, y, z, scale)
  local strip = play_field:GetLevelScreen():CreateAnimationByRef('HintStrip')
  strip:SetXY(x, y)
  strip:SetZ(z)
  strip:SetScale(scale)
  HINT_STRIPS[#HINT_STRIPS + 1] = strip
  GTimerDoString('DropHintStrip()', 1)
end

function DropHintStrip()
  local strip = table.remove(HINT_STRIPS, 1)
  -- The level may have gone with it.
  if strip then pcall(function() strip:Destroy() end) end
end
