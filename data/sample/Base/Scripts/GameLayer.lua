-- The match-3 field's screen: "Back" leaves the level for the first screen,
-- a won level cross-fades there with the level-complete emblem (so does one
-- won from the editor's start), and a lost life starts the level again.
function GameLayerHandler(message)
  if message:is("Back", "press") then
    GUI:getLayer("GameLayer"):getWidget("GameField"):AcceptMessage(Message("ExitToBook"))
  elseif message:is("CompleteLevelCrossToBook") or message:is("CompleteLevelCrossToEditor") then
    GUI:getLayer("LevelComplete"):getWidget("LevelComplete"):AcceptMessage(Message("Init"))
    CrossFadeWithLevelCompleteTo("MainMenu")
  elseif message:is("LoseLife") then
    Log_WriteMessage("GameLayer: a life is lost, the level starts again")
    GUI:getLayer("GameLayer"):getWidget("GameField"):AcceptMessage(Message("StartLevelAfterLoseLife"))
  end
end
