-- The intro in three screens: the full-window movie ("CloseWindow": a click or
-- the end of its time), the cut-scene ("Finished": the end of the list or a
-- skip), then the stairs scene ("Finished" past its middle, or "IntroNextScene"
-- from the subtitles' next button); then the main menu.
introMessages = {}
introStep = "none"

local function IntroLayer(name)
  return GUI:getLayer(name)
end

function PlayIntro()
  if not introLayersLoaded then
    GUI:LoadLayers("Layers/Intro.xml")
    introLayersLoaded = true
  end
  introStep = "movie"
  Screen:pushLayer("IntroMovie")
  IntroLayer("IntroMovie"):getWidget("IntroVideo"):AcceptMessage(Message("Play"))
end

function IntroToCutScene()
  introStep = "cutscene"
  IntroLayer("IntroMovie"):getWidget("IntroVideo"):AcceptMessage(Message("Stop"))
  Screen:RemoveLayer("IntroMovie")
  Screen:pushLayer("MoviePlayer")
  IntroLayer("MoviePlayer"):getWidget("MoviePlayerWidget"):AcceptMessage(Message("Play", "intro"))
end

function IntroToStairs()
  introStep = "stairs"
  Screen:RemoveLayer("MoviePlayer")
  Screen:pushLayer("IntroStairs")
  local layer = IntroLayer("IntroStairs")
  local stairs = layer:getWidget("IntroStairsWidget")
  stairs:AcceptMessage(Message("Initialize"))
  stairs:AcceptMessage(Message("Play"))
  layer:getWidget("IntroTextWidget"):AcceptMessage(Message("Start Scene", "intro_stairs"))
end

-- The stairs scene says "Finished" at every update past its middle: only the
-- first one leaves it.
function IntroToMainMenu()
  introStep = "done"
  local layer = IntroLayer("IntroStairs")
  layer:getWidget("IntroTextWidget"):AcceptMessage(Message("Clear"))
  layer:getWidget("IntroStairsWidget"):AcceptMessage(Message("ReleaseResources"))
  Screen:RemoveLayer("IntroStairs")
  for _, name in ipairs({"SampleScreens", "Options"}) do
    if Screen:isLayerOnScreen(name) then Screen:RemoveLayer(name) end
  end
  if not Screen:isLayerOnScreen("MainMenu") then
    Screen:pushLayer("MainMenu")
  end
  Sound:PlayTrack("MainMenu", true, 1)
end

function IntroMovieHandler(message)
  table.insert(introMessages, message:getPublisher())
  if message:is("CloseWindow") and introStep == "movie" then
    IntroToCutScene()
  end
end

function IntroScreenHandler(message)
  table.insert(introMessages, message:getPublisher())
  if message:is("Finished") and introStep == "cutscene" then
    IntroToStairs()
  end
end

function IntroStairsHandler(message)
  if introStep ~= "stairs" then return end
  table.insert(introMessages, message:getPublisher())
  if message:is("Finished") or message:is("IntroNextScene") then
    IntroToMainMenu()
  end
end
