-- The ending's layers (Layers/Ending.xml): the cut-scene goes on to the final
-- screen, the final screen to the credits, and the credits leave for the screen
-- below them.

local function LoadEndingLayers()
  if not endingLayersLoaded then
    GUI:LoadLayers("Layers/Ending.xml")
    endingLayersLoaded = true
  end
end

-- After the book's last card.
function PlayEnding()
  LoadEndingLayers()
  Screen:pushLayer("EndingMovie")
  GUI:getLayer("EndingMovie"):getWidget("EndingPlayer"):AcceptMessage(Message("Play", "ending"))
end

function OpenFinalScreen()
  LoadEndingLayers()
  Screen:pushLayer("FinalScreen")
  GUI:getLayer("FinalScreen"):getWidget("FinalScreen"):AcceptMessage(Message("Reset"))
end

function OpenCredits()
  LoadEndingLayers()
  Screen:pushLayer("Credits")
  -- A second showing starts again from the first label, fading in.
  GUI:getLayer("Credits"):getWidget("Credits"):AcceptMessage(Message("Reset"))
end

function EndingMovieHandler(message)
  if message:is("Finished") and Screen:isLayerOnScreen("EndingMovie") then
    Screen:RemoveLayer("EndingMovie")
    OpenFinalScreen()
  end
end

function FinalScreenHandler(message)
  if message:is("Continue") and Screen:isLayerOnScreen("FinalScreen") then
    Screen:RemoveLayer("FinalScreen")
    OpenCredits()
  end
end

-- "Exit" comes every frame once the fade-out is over: leave only once.
function CreditsHandler(message)
  if message:is("Exit") and Screen:isLayerOnScreen("Credits") then
    Screen:RemoveLayer("Credits")
  end
end
