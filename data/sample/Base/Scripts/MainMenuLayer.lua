-- The main menu's ("MainMenu") flow: its buttons, the flight into the book and
-- back, and the profiles and options screens it opens. The menu widget
-- "MainMenuWidget" draws and animates; this script tells it what to do.

function MainMenuWidgetOf()
  local layer = GUI:getLayer("MainMenu")
  return layer and layer:getWidget("MainMenuWidget")
end

function TellMainMenu(publisher, data)
  local menu = MainMenuWidgetOf()
  if menu then menu:AcceptMessage(Message(publisher, data or "")) end
end

-- Each layer file of a screen the menu opens is read once, at its first opening.
local loadedMenuLayerFiles = {}
function LoadMenuLayersOnce(file)
  if not loadedMenuLayerFiles[file] then
    GUI:LoadLayers(file)
    loadedMenuLayerFiles[file] = true
  end
end

function OpenOptionsScreen()
  LoadMenuLayersOnce("Layers/Options.xml")
  Screen:pushLayer("Options")
end

function OpenProfilesScreen()
  LoadMenuLayersOnce("Layers/Profiles.xml")
  Screen:pushLayer("Profiles")
end

-- Into the book: its layer is read first, so the menu has the book's title page to
-- draw on its 3D book; the title page turns while the book flies and opens.
function MainMenuIntoBook()
  if mainMenuFlying then return end
  mainMenuFlying = true
  if not LoadSampleBookOnce then dofile("Book.lua") end
  LoadSampleBookOnce()
  -- A player who never opened the book has no page saved yet: the wizard's
  -- intro speech greets them once the book is open.
  mainMenuBookIntro = gameInfo:GetLocalIntOrDef("BookState", 0) == 0
  local book = BookWidgetOf()
  if book then book:AcceptMessage(Message("InitState")) end
  TellMainMenu("FromMainMenuToBook")
  TellMainMenu("StartBookFlyIn")
  if book then book:AcceptMessage(Message("TitlePageForward")) end
  Log_WriteMessage("MainMenu: into the book")
end

-- The book's picture has faded in over the flown book: the book's layer takes its place.
function MainMenuBookReached()
  mainMenuFlying = false
  Screen:RemoveLayer("MainMenu")
  Screen:pushLayer("BookLayer")
  Log_WriteMessage("MainMenu: the book is open")
  if mainMenuBookIntro then
    mainMenuBookIntro = false
    local book = BookWidgetOf()
    if book then book:AcceptMessage(Message("InitIntro")) end
    Log_WriteMessage("MainMenu: the book's intro")
  end
end

-- Out of the book: the title page turns back, the menu comes back under the book's
-- picture and flies the 3D book back to the table.
function FromBookToMainMenu()
  local book = BookWidgetOf()
  if book then book:AcceptMessage(Message("TitlePageBackward")) end
  Screen:RemoveLayer("BookLayer")
  Screen:pushLayer("MainMenu")
  TellMainMenu("StartBookFlyOut")
  Log_WriteMessage("MainMenu: back from the book")
end

-- A profile was made or chosen: the menu sets itself up for it anew, and comes on
-- screen when the profiles screen was the first screen of the run.
function MainMenuProfileChosen()
  if Screen:isLayerOnScreen("MainMenu") then
    Screen:RemoveLayer("Profiles")
    TellMainMenu("Init")
    TellMainMenu("Start")
  else
    CrossFadeTo("MainMenu", "MainMenuStartAtCross")
  end
end

function MainMenuStartAtCross()
  TellMainMenu("Init")
  TellMainMenu("Start")
end

-- The wizard's words; the editors' hook opens the morphing editor.
dofile("wizard_logic.lua")

function MainMenuFunc(message)
  Log_WriteMessage("MainMenuFunc: " .. message:getPublisher() .. " " .. message:getData())
  if message:is("Run morphing editor") then
    if not OpenMorphingEditor then dofile("Scripts/EditorsLayer.lua") end
    OpenMorphingEditor()
  end
end

function MainMenuLayerHandler(message)
  if message:is("Layer") then
    return
  elseif message:is("StartGame", "press") then
    TellMainMenu("StartGame")
  elseif message:is("Start") then
    -- What the menu posts on "StartGame".
    MainMenuIntoBook()
  elseif message:is("ClosedBookButton", "press") then
    TellMainMenu("Closed book press")
    MainMenuIntoBook()
  elseif message:is("BookEndFlyIn") then
    MainMenuBookReached()
  elseif message:is("Achievements", "press") then
    if not ShowAchievements then dofile("Scripts/Achievements.lua") end
    ShowAchievements()
  elseif message:is("Options", "press") then
    OpenOptionsScreen()
  elseif message:is("ProfileButton", "press") then
    OpenProfilesScreen()
  elseif message:is("MKG", "press") then
    TellMainMenu("AddAchieveMKG")
    OpenMoreKorvaneGames()
  elseif message:is("Exit", "press") then
    StopApplication()
  end
end

-- Scroll Lock in developer mode asks for the faerie animation editor.
do
  local menuFunc = MainMenuFunc
  function MainMenuFunc(message)
    menuFunc(message)
    if message:is("Run faerie editor") then
      if not RunFaerieEditor then dofile("Scripts/FaerieEditorOpener.lua") end
      RunFaerieEditor()
    end
  end
end
