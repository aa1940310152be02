-- The intro screen's handler: "Finished" (the end of the list, or a skip)
-- takes the screen away and brings the menu music back.
introMessages = {}

function PlayIntro()
  if not introLayersLoaded then
    GUI:LoadLayers("Layers/Intro.xml")
    introLayersLoaded = true
  end
  Screen:pushLayer("MoviePlayer")
  GUI:getLayer("MoviePlayer"):getWidget("MoviePlayerWidget"):AcceptMessage(Message("Play", "intro"))
end

function IntroScreenHandler(message)
  table.insert(introMessages, message:getPublisher())
  if message:is("Finished") and Screen:isLayerOnScreen("MoviePlayer") then
    Screen:popLayer()
    Sound:PlayTrack("music", true, 1)
  end
end
