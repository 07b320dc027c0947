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
  GM:SetCurrentScreen(ShowLogo())
end

-- The finished screen makes way for the next one, which becomes current before the finished
-- screen fades out.
function ScreenDidFinish(screen)
  local name = screen:GetName()
  Log("ScreenDidFinish " .. name)
  local nextScreen = nil
  if name == "logo" then
    nextScreen = ShowIntro()
  elseif name == "intro" then
    nextScreen = ShowLoading()
  elseif name == "load" then
    if GM:GetCurrPlayer() == nil then nextScreen = CreateNewPlayerScreen() else nextScreen = ShowPlayers() end
  elseif name == "players" then
    if Players.next == "newplayer" then nextScreen = CreateNewPlayerScreen() else nextScreen = CreateMenuScreen() end
  elseif name == "newplayer" then
    nextScreen = CreateMenuScreen()
  elseif name == "menu" and Menu.next == "newplayer" then
    nextScreen = CreateNewPlayerScreen()
  elseif name == "comic" then
    ShowCredits()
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

-- The console asks for the game's own commands when it is made; the demo adds none.
function RegisterConsoleCommands()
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
-- Logo, intro and loading
-- ============================================================================================

function ShowLogo()
  local screen = CreateLogoScreen("logo")
  screen:Precache(2)
  screen:SetDuration(2)
  screen:SetLogo("data/texture/logo/logo.png")
  screen:Show()
  return screen
end

-- The intro movie, four times its size; a key ends it, and its end fades out.
function ShowIntro()
  local screen = CreateMovieScreen("intro")
  screen:SetDuration(2)
  screen:SetFadesOutOnEnd(true)
  local movie = PlaceOnScreen(screen, CreateMovieEntity(), CENTER_X, CENTER_Y)
  movie:SetScale(4)
  movie:PlayMovie("data/movie/intro.ogv", "data/movie/intro.ogg")
  screen:Show()
  return screen
end

-- The bar fills inside the frame's see-through middle; the screen waits for a key once it is full.
function ShowLoading()
  local screen = CreateLoadScreen("load")
  local bar = CreateProgressBar()
  bar:SetRect(CENTER_X - 210, 600, 420, 44)
  bar:SetHorizontalMargin(10)
  bar:SetVerticalMargin(9)
  bar:SetBackgroundTexture("data/texture/loading/bar_frame.png")
  bar:SetProgressTexture("data/texture/loading/bar_fill.png")
  screen:SetProgressBar(bar)
  screen:Show()
  return screen
end

-- ============================================================================================
-- New player: the name is typed into a text field; Enter confirms it
-- ============================================================================================

NewPlayer = {}

NAME_LENGTH = 16

-- Above the roofs, clear of the tower's lit window, which a long name would cover.
function CreateNewPlayerScreen()
  local screen = CreateScreen()
  screen:SetName("newplayer")
  AddBackdrop(screen)
  AddText(screen, FONT_MAIN, GetString("NEWPLAYER_PROMPT"), CENTER_X, 190, "0xFFFFE3A8")
  local field = CreateTextField()
  field:SetRect(CENTER_X - 200, 240, 400, 44)
  field:SetAttribute("Font name", FONT_MAIN)
  field:SetMaxLength(NAME_LENGTH)
  field:SetEditable(true)
  field:SetAction("NewPlayerEnter")
  screen:AttachElement(field)
  NewPlayer = { screen = screen, field = field, done = false }
  AddText(screen, FONT_SMALL, GetString("NEWPLAYER_HINT"), CENTER_X, 320, "0xFFB8B0C8")
  screen:Show()
  return screen
end

function NewPlayerEnter()
  local name = NewPlayer.field:GetText()
  if NewPlayer.done or name == "" then return end
  NewPlayerDone(name)
end

function NewPlayerDone(name)
  NewPlayer.done = true
  NewPlayer.field:SetEditable(false)
  GM:AddPlayer(name)
  GM:SetCurrPlayer(name)
  GM:SavePlayers()
  Log("NewPlayer " .. name)
  NewPlayer.screen:Finish()
end

-- ============================================================================================
-- Players: the profiles in a list, with buttons to choose, add, delete and scroll
-- ============================================================================================

Players = {}

function ShowPlayers()
  local screen = CreatePlayersScreen()
  screen:SetName("players")
  AddBackdrop(screen)
  Players = { screen = screen, buttons = {} }
  AddPlayersButton(screen, "Up", "PLAYERS_UP", CENTER_X, 205, "PlayersUp")
  AddPlayersButton(screen, "Down", "PLAYERS_DOWN", CENTER_X, 555, "PlayersDown")
  AddPlayersButton(screen, "OK", "PLAYERS_OK", CENTER_X - 280, 660, "PlayersOK")
  AddPlayersButton(screen, "New", "PLAYERS_NEW", CENTER_X, 660, "PlayersNew")
  AddPlayersButton(screen, "Delete", "PLAYERS_DELETE", CENTER_X + 280, 660, "PlayersDelete")
  PlayersRefresh()
  screen:Show()
  return screen
end

function AddPlayersButton(screen, name, titleKey, x, y, action)
  local button = PlaceOnScreen(screen, CreateButton("ButtonUp", "ButtonOver", "ButtonDown", name, screen), x, y)
  button:GetCaption():SetFont(FONT_MAIN)
  button:SetTitle(GetString(titleKey))
  button:SetAction(action)
  button:SetActionSound("Menu_button_click")
  Players.buttons[name] = button
end

-- Scrolling is offered only where there is more to see.
function PlayersRefresh()
  Players.buttons.Up:SetEnabled(Players.screen:ScrollUpEnabled())
  Players.buttons.Down:SetEnabled(Players.screen:ScrollDownEnabled())
end

function PlayersUp()
  Players.screen:ScrollUp()
  PlayersRefresh()
end

function PlayersDown()
  Players.screen:ScrollDown()
  PlayersRefresh()
end

function PlayersOK()
  Players.screen:PerformOK()
  if GM:GetCurrPlayer() == nil then return end
  GM:SavePlayers()
  Log("Player " .. GM:GetCurrPlayer().name)
  Players.next = "menu"
  Players.screen:Finish()
end

function PlayersNew()
  Players.next = "newplayer"
  Players.screen:Finish()
end

function PlayersDelete()
  local name = Players.screen:GetSelectedPlayer()
  if name == "" then return end
  GM:DeletePlayer(name)
  GM:SavePlayers()
  Log("Deleted player " .. name)
  if GM:GetProfilesCount() == 0 then
    PlayersNew()
    return
  end
  Players.screen:ReloadData()
  PlayersRefresh()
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
  local logo = PlaceOnScreen(screen, screen:CreateAnimation("data/textures/logo.png"), CENTER_X, 176)
  logo:SetScale(0.75)
  -- The greeting stands between the logo and the tower's lit window.
  local player = GM:GetCurrPlayer()
  if player ~= nil then
    AddText(screen, FONT_SMALL, GetString("MENU_WELCOME") .. " " .. player.name, CENTER_X, 324, "0xFFE8DCC0")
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
  Menu.screen:Hide()
  load_level("Level1", "data/Scripts/levels/level1.lua")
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

-- ============================================================================================
-- After the level: the comic, then the credits
-- ============================================================================================

COMIC_PANELS = { "data/texture/comic/panel1.png", "data/texture/comic/panel2.png", "data/texture/comic/panel3.png" }

-- Three panels slide in from the right and fade in one after another; any key skips the comic.
function CreateComicScreen()
  local screen = CreateMovieScreen("comic")
  screen:SetDuration(6)
  for i, texture in ipairs(COMIC_PANELS) do
    local x = CENTER_X + (i - 2) * 320
    local panel = PlaceOnScreen(screen, screen:CreateAnimation(texture), x, CENTER_Y)
    local slide = CreateAnimationEffector()
    slide:AttachTo(panel)
    slide:SetKey(1, 0, x + 80)
    slide:SetKey(1, 0.8, x)
    slide:SetKey(4, 0, 0)
    slide:SetKey(4, 0.8, 1)
    slide:PlayAt(0.3 + (i - 1) * 1.4)
  end
  screen:Show()
  return screen
end

-- Made current by the level once every object is found.
function ShowComic()
  GM:SetCurrentScreen(CreateComicScreen())
end

function ShowCredits()
  local screen = CreateScreen()
  screen:SetName("credits")
  CreateCreditsEntity(screen, CENTER_X, CENTER_Y, 1, 0, 0, SCR_W, SCR_H, -4200, 0)
  GM:SetCurrentScreen(screen)
  screen:Show()
  GTimerDoString("APP:Exit()", 10)
end

Log("ComicScreen " .. tostring(ComicScreen ~= nil))
