-- The HUD panel: four parts along the bottom of the screen carrying the task list, and the hint
-- button. The hint's delay carries over from the player's last level.

local PARTS = {'HOPanelLeft', 'HOPanelCenterLeft', 'HOPanelCenterRight', 'HOPanelRight'}

function PanelOnSceneLoad(panel)
  for i, name in ipairs(PARTS) do
    local picture = CreateAnimationByTextureName('data/Texture/Panel/part.png')
    local part = panel:CreateObject(name, picture, 128 + (i - 1) * 256, 720, 0, 0, 1, 1)
    part:SetLayer(2)
  end
  local hint = CreateButton('HintUp', 'HintOver', 'HintDown', 'Hint', panel)
  hint:AttachTo(panel)
  hint:SetXY(960, 720)
  hint:SetZ(5)
  hint:SetLayer(2)
  panel:SetMode(1)
  panel:SetTaskListVisible(true)
  local delay = 0
  local player = GM:GetCurrPlayer()
  if player and player.gameState:HasState('HintTimer') then
    delay = tonumber(player.gameState:GetState('HintTimer'):Get(0)) or 0
    -- A saved "nan" or "inf" is no delay: the panel refuses it.
    if delay ~= delay or delay == math.huge or delay == -math.huge then delay = 0 end
  end
  panel:SetDelayTimer(delay)
end

function PanelOnUpdate(dt) end
function PanelOnObjectMouseLeave(object) end
function PanelOnObjectMouseEnter(object) end
function PanelOnObjectMouseDown(object) Log('PanelOnObjectMouseDown ' .. object:GetName()) end
function PanelOnObjectMouseUp(object) end
function PanelSetMode(mode) end
function PanelOnButtonPress(name) Log('PanelOnButtonPress ' .. name) end
function HintFailed() Log('HintFailed') end
function HideHOPanel(part) Log('HideHOPanel ' .. part:GetName()) end
function ShowAllHOPanels() end
function ShowIngameMenu() Log('ShowIngameMenu') end
