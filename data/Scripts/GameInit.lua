-- The game's start-up script. The game manager runs it as it is made: "GM" is set, the profiles
-- are not loaded yet and "APP" does not exist. It defines every global function the program
-- calls by name, and the screens from the logo to the menu.

Log("GameInit SCR_W=" .. SCR_W .. " GM=" .. tostring(GM ~= nil) .. " APP=" .. tostring(APP) ..
    " profiles=" .. GM:GetProfilesCount())

FONT_MAIN = "data/font/default.fnt"
FONT_SMALL = "data/font/myriad_pro18.fnt"

CENTER_X = SCR_W / 2
CENTER_Y = SCR_H / 2

-- ============================================================================================
-- Called by the program
-- ============================================================================================

function InitFonts()
  Log("InitFonts")
  SetRegisteredFontSettings(FONT_SMALL, 0, 1.0)
  SetRegisteredFontSettings(FONT_MAIN, 0, 1.0, "0xFFFFEBC8")
end

function PreloadSounds()
  Log("PreloadSounds")
  LoadSound("Menu_button_click", "data/sounds/click.wav")
end

function StartApplication()
  Log("StartApplication")
  GM:SetCurrentScreen(CreateLogoScreen())
end

-- The finished screen makes way for the next one, which becomes current before the finished
-- screen fades out.
function ScreenDidFinish(screen)
  local name = screen:GetName()
  Log("ScreenDidFinish " .. name)
  local nextScreen = nil
  if name == "logo" then
    if GM:GetCurrPlayer() == nil then nextScreen = CreateNewPlayerScreen() else nextScreen = CreateMenuScreen() end
  elseif name == "newplayer" then
    nextScreen = CreateMenuScreen()
  elseif name == "menu" and Menu.next == "newplayer" then
    nextScreen = CreateNewPlayerScreen()
  end
  if nextScreen ~= nil then GM:SetCurrentScreen(nextScreen) end
  screen:ScreenDestroy()
end

-- Every frame for each button under the mouse; logged only when the button changes.
function ScreenButtonMouseEnter(name)
  if Menu.hover ~= name then
    Menu.hover = name
    Log("ScreenButtonMouseEnter " .. name)
  end
end

-- Every frame for each button not under the mouse.
function ScreenButtonMouseLeave(name)
  if Menu.hover == name then Menu.hover = nil end
end

function AppFocusLost()
  Log("AppFocusLost")
end

function AppFocusGain()
  Log("AppFocusGain")
end

function FullScreenChange()
  Log("FullScreenChange")
end

function DisplayMessage(caption, key, code)
  Log("DisplayMessage " .. caption .. " " .. key .. " " .. code)
end

-- Asked by the play field every frame: not logged.
function AreCheatsEnabled()
  return false
end

function IsHOItemCheatEnabled()
  return false
end

-- ============================================================================================
-- Shared by the screens
-- ============================================================================================

-- A registered entity placed on the screen.
function PlaceOnScreen(screen, entity, x, y)
  entity:SetXY(x, y)
  screen:AttachElement(entity)
  return entity
end

function AddBackdrop(screen)
  PlaceOnScreen(screen, screen:CreateAnimation("data/textures/backdrop.png"), CENTER_X, CENTER_Y)
end

function AddText(screen, font, text, x, y, colour)
  local entity = PlaceOnScreen(screen, CreateTextEntityWOLocalization(font, text), x, y)
  if colour ~= nil then entity:SetColor(colour) end
  return entity
end

-- ============================================================================================
-- Logo
-- ============================================================================================

Logo = {}

function CreateLogoScreen()
  local screen = CreateScreen()
  screen:SetName("logo")
  PlaceOnScreen(screen, screen:CreateAnimation("data/textures/logo.png"), CENTER_X, CENTER_Y)
  screen:Show()
  Logo.screen = screen
  Timer("LogoDone", 2, screen:GetTimer())
  return screen
end

function LogoDone()
  Log("LogoDone")
  Logo.screen:Finish()
end

-- ============================================================================================
-- New player: the name is typed on the keyboard
-- ============================================================================================

NewPlayer = {}

KEY_BACKSPACE = 8
KEY_ENTER = 13
KEY_SPACE = 32
NAME_LENGTH = 16

NAME_KEYS = { KEY_BACKSPACE, KEY_ENTER, KEY_SPACE }
for key = 48, 57 do table.insert(NAME_KEYS, key) end
for key = 65, 90 do table.insert(NAME_KEYS, key) end

function CreateNewPlayerScreen()
  local screen = CreateScreen()
  screen:SetName("newplayer")
  AddBackdrop(screen)
  AddText(screen, FONT_MAIN, GetString("NEWPLAYER_PROMPT"), CENTER_X, 300, "0xFFFFE3A8")
  NewPlayer = {
    screen = screen,
    name = "",
    held = {},
    done = false,
    field = AddText(screen, FONT_MAIN, "_", CENTER_X, 370, "0xFFFFFFFF"),
  }
  AddText(screen, FONT_SMALL, GetString("NEWPLAYER_HINT"), CENTER_X, 430, "0xFFB8B0C8")
  screen:Show()
  Timer("NewPlayerPoll", 0, screen:GetTimer())
  return screen
end

-- Each frame: the keys that went down since the last frame.
function NewPlayerPoll()
  if NewPlayer.done then return end
  for _, key in ipairs(NAME_KEYS) do
    local down = Input_GetKeyState(key)
    if down and not NewPlayer.held[key] then NewPlayerKey(key) end
    NewPlayer.held[key] = down
  end
  if not NewPlayer.done then Timer("NewPlayerPoll", 0, NewPlayer.screen:GetTimer()) end
end

function NewPlayerKey(key)
  local name = NewPlayer.name
  if key == KEY_ENTER then
    if name ~= "" then NewPlayerDone(name) end
    return
  elseif key == KEY_BACKSPACE then
    name = string.sub(name, 1, -2)
  elseif string.len(name) < NAME_LENGTH and not (key == KEY_SPACE and name == "") then
    local letter = string.char(key)
    if name == "" then name = string.upper(letter) else name = name .. string.lower(letter) end
  end
  NewPlayer.name = name
  NewPlayer.field:SetText(name .. "_")
end

function NewPlayerDone(name)
  NewPlayer.done = true
  GM:AddPlayer(name)
  GM:SetCurrPlayer(name)
  GM:SavePlayers()
  Log("NewPlayer " .. name)
  NewPlayer.screen:Finish()
end

-- ============================================================================================
-- Menu
-- ============================================================================================

Menu = {}

function CreateMenuScreen()
  local screen = CreateScreen()
  screen:SetName("menu")
  Menu = { screen = screen }
  AddBackdrop(screen)
  local logo = PlaceOnScreen(screen, screen:CreateAnimation("data/textures/logo.png"), CENTER_X, 190)
  logo:SetScale(0.75)
  local player = GM:GetCurrPlayer()
  if player ~= nil then
    AddText(screen, FONT_SMALL, GetString("MENU_WELCOME") .. " " .. player.name, CENTER_X, 372, "0xFFE8DCC0")
  end
  AddMenuButton(screen, "Play", "MENU_PLAY", 440, "MenuPlay")
  AddMenuButton(screen, "NewPlayer", "MENU_NEWPLAYER", 520, "MenuNewPlayer")
  AddMenuButton(screen, "Quit", "MENU_QUIT", 600, "MenuQuit")
  screen:Show()
  return screen
end

function AddMenuButton(screen, name, titleKey, y, action)
  local button = PlaceOnScreen(screen, CreateButton("ButtonUp", "ButtonOver", "ButtonDown", name, screen), CENTER_X, y)
  button:GetCaption():SetFont(FONT_MAIN)
  button:SetTitle(GetString(titleKey))
  button:SetAction(action)
  button:SetActionSound("Menu_button_click")
  button:SetEventHandlerOnEnter("MenuButtonOver")
  button:SetEventHandlerOnLeave("MenuButtonOut")
end

function MenuButtonOver()
  APP:SetCustomCursor("CursorActive")
end

function MenuButtonOut()
  APP:SetCustomCursor("CursorDefault")
end

function MenuPlay()
  Log("Menu Play")
end

function MenuNewPlayer()
  Log("Menu NewPlayer")
  Menu.next = "newplayer"
  Menu.screen:Finish()
end

function MenuQuit()
  Log("Menu Quit")
  APP:Exit()
end
