-- The first screen's ("MainMenu") handler: remembers what the layer was last told, and
-- starts the layer's effects when it comes up; "Widgets" opens the screen of
-- the stock widgets.
startLayerState = "loaded"

-- A burst from the play button every three seconds while the layer lives.
function StartLayerBurst()
  local layer = GUI:getLayer("MainMenu")
  local play = layer and layer:getWidget("Play")
  if play then
    play:AddEffect("Burst")
  end
  if timeMachine and startLayerState == "Init" then
    timeMachine:doString("StartLayerBurst()", 3000)
  end
end

-- The player's level and the current screen for the menu's property text, kept fresh
-- every second while the layer lives.
function StartLayerShowPlayer()
  gameInfo:setProperty("MenuPlayerLevel", tostring(gameInfo:GetLevel()))
  gameInfo:setProperty("MenuScreen", gameInfo:getCurrentScreen())
  if timeMachine and startLayerState == "Init" then
    timeMachine:doString("StartLayerShowPlayer()", 1000)
  end
end

function StartLayerHandler(message)
  if message:is("Layer") then
    startLayerState = message:getData()
    if startLayerState == "Init" then
      local layer = GUI:getLayer("MainMenu")
      local title = layer and layer:getWidget("Title")
      if title then
        title:AddEffect("Glow")
      end
      StartLayerBurst()
      StartLayerShowPlayer()
    end
  elseif message:is("Widgets", "press") then
    if not stockWidgetsLoaded then
      GUI:LoadLayers("Layers/StockWidgets.xml")
      stockWidgetsLoaded = true
    end
    Screen:pushLayer("StockWidgets")
  elseif message:is("Fades", "press") then
    OpenFadesPanel()
  elseif message:is("Kit", "press") then
    if not widgetKitLoaded then
      GUI:LoadLayers("Layers/WidgetKit.xml")
      widgetKitLoaded = true
    end
    Screen:pushLayer("WidgetKit")
  elseif message:is("Mult", "press") then
    if not multLoaded then
      GUI:LoadLayers("Layers/Mult.xml")
      multLoaded = true
    end
    Screen:pushLayer("Mult")
  elseif message:is("Intro", "press") then
    if not PlayIntro then
      dofile("Scripts/IntroLayer.lua")
    end
    PlayIntro()
  elseif message:is("Achievements", "press") then
    dofile("Scripts/Achievements.lua")
    ShowAchievements()
  elseif message:is("Gallery", "press") then
    if not kitGalleryLoaded then
      GUI:LoadLayers("Layers/KitGallery.xml")
      kitGalleryLoaded = true
    end
    Screen:pushLayer("KitGallery")
  end
end
