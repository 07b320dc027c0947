-- The level's inventory: one icon beside the panel for each tool found. Clicking an icon picks
-- the tool up; the icon stays where it is.

local ICON_X, ICON_Y = 60, 620

function CInventory(name, screen)
  local inventory = {screen = screen, icons = {}}

  function inventory:AddTool(tool, first, second)
    Log('AddTool ' .. tool)
    local picture = CreateAnimationByTextureName('data/Texture/Scenes/Level1/' .. tool .. '.png')
    self.icons[tool] = self.screen:CreateObject(tool, picture, ICON_X, ICON_Y, 50, 0, 1, 1)
  end

  function inventory:GetToolObject(tool) return self.icons[tool] end
  function inventory:OnObjectMouseDown(object) play_field:SetTool(object:GetName()) end

  function inventory:OnUpdate(dt) end
  function inventory:OnObjectMouseEnter(object) end
  function inventory:OnObjectMouseLeave(object) end
  function inventory:OnObjectMouseUp(object) end
  function inventory:OnButtonPress(name) end
  function inventory:OnButtonDepress(name) end
  function inventory:OnButtonMouseEnter(name) end
  function inventory:OnButtonMouseLeave(name) end
  function inventory:OnGainFocus() end
  function inventory:OnLostFocus() end
  function inventory:OnBeforeDestroy() end
  return inventory
end
