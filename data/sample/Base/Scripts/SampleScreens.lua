-- The sample screens' page ("SampleScreens") handler: remembers what the layer was
-- last told, and starts the layer's effects when it comes up; its buttons open the
-- sample's other screens.
sampleScreensState = "loaded"

-- A burst from the play button every three seconds while the layer lives.
function SampleScreensBurst()
  local layer = GUI:getLayer("SampleScreens")
  local play = layer and layer:getWidget("Play")
  if play then
    play:AddEffect("Burst")
  end
  if timeMachine and sampleScreensState == "Init" then
    timeMachine:doString("SampleScreensBurst()", 3000)
  end
end

-- The player's level and the current screen for the menu's property text, kept fresh
-- every second while the layer lives.
function SampleScreensShowPlayer()
  gameInfo:setProperty("MenuPlayerLevel", tostring(gameInfo:GetLevel()))
  gameInfo:setProperty("MenuScreen", gameInfo:getCurrentScreen())
  if timeMachine and sampleScreensState == "Init" then
    timeMachine:doString("SampleScreensShowPlayer()", 1000)
  end
end

-- Each layer file of a sample screen is read once, at its first opening.
local loadedLayerFiles = {}
function LoadLayersOnce(file)
  if not loadedLayerFiles[file] then
    GUI:LoadLayers(file)
    loadedLayerFiles[file] = true
  end
end

-- The screens the page's buttons push: their layer files and layers.
sampleScreens = {
  Widgets = {"Layers/StockWidgets.xml", "StockWidgets"},
  Kit = {"Layers/WidgetKit.xml", "WidgetKit"},
  Mult = {"Layers/Mult.xml", "Mult"},
  Gallery = {"Layers/KitGallery.xml", "KitGallery"},
  -- The air faerie's scene.
  Faerie = {"Layers/Faerie.xml", "FaerieScreen"},
  -- The 3D book bench.
  Book3D = {"Layers/Book3D.xml", "Book3D"},
  -- The quest minigames.
  Minigames = {"Layers/Minigames.xml", "Minigames"},
}

-- The cross-fade's middle: the book opens where the player left it.
function SampleScreensBookCross()
  local book = BookWidgetOf()
  if book then book:AcceptMessage(Message("InitState")) end
end

-- The cross-fade's middle: the quest screen opens the Air scene.
function SampleScreensQuestCross()
  InitQuestScreen(0)
end

function SampleScreensHandler(message)
  if message:is("Layer") then
    sampleScreensState = message:getData()
    if sampleScreensState == "Init" then
      local layer = GUI:getLayer("SampleScreens")
      local title = layer and layer:getWidget("Title")
      if title then
        title:AddEffect("Glow")
      end
      SampleScreensBurst()
      SampleScreensShowPlayer()
    end
  elseif message:getData() == "press" and sampleScreens[message:getPublisher()] then
    local screen = sampleScreens[message:getPublisher()]
    LoadLayersOnce(screen[1])
    Screen:pushLayer(screen[2])
  elseif message:is("Play", "press") then
    -- The book, on the player's page.
    if not LoadSampleBookOnce then
      dofile("Book.lua")
    end
    LoadSampleBookOnce()
    CrossFadeTo("BookLayer", "SampleScreensBookCross")
  elseif message:is("Match3", "press") then
    if not PlayMatch3Sample then
      dofile("Scripts/Match3Sample.lua")
    end
    PlayMatch3Sample()
  elseif message:is("Features", "press") then
    if not PlayMatch3Sample then
      dofile("Scripts/Match3Sample.lua")
    end
    PlayMatch3Sample(3)
  elseif message:is("Fades", "press") then
    OpenFadesPanel()
  elseif message:is("Intro", "press") then
    if not PlayIntro then
      dofile("Scripts/IntroLayer.lua")
    end
    PlayIntro()
  elseif message:is("Achievements", "press") then
    dofile("Scripts/Achievements.lua")
    ShowAchievements()
  elseif message:is("Transitions", "press") then
    if not OpenTransitions then
      dofile("Scripts/transitions.lua")
    end
    OpenTransitions()
  elseif message:is("Quest", "press") then
    -- The quest screen, by a cross-fade whose middle opens the Air scene.
    if not LoadQuestScreenOnce then
      dofile("Scripts/QuestLayer.lua")
    end
    LoadQuestScreenOnce()
    CrossFadeTo("QuestLayer", "SampleScreensQuestCross")
  elseif message:is("Quit", "press") then
    StopApplication()
  end
end
