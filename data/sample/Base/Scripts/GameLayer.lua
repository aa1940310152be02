-- The match-3 field's screen: "Back" leaves the level for the first screen,
-- a won level cross-fades there with the level-complete emblem (so does one
-- won from the editor's start), and a lost life starts the level again. A Lua
-- field's message is logged with a chime, and the level editor's text editor
-- for it comes and goes here. F11 switches developer mode and the play
-- statistics on and off for the run, F12 writes the statistics summary.
function GameLayerHandler(message)
  -- The level editor's dialogs, when their layers are loaded.
  if LevelEditorToolsHandler and LevelEditorToolsHandler(message) then
    return
  end
  if message:is("Back", "press") then
    GUI:getLayer("GameLayer"):getWidget("GameField"):AcceptMessage(Message("ExitToBook"))
  elseif message:is("CompleteLevelCrossToBook") or message:is("CompleteLevelCrossToEditor") then
    GUI:getLayer("LevelComplete"):getWidget("LevelComplete"):AcceptMessage(Message("Init"))
    -- The book's card takes its next stage at the cross, when the book is
    -- loaded; a sample screen's level gives the player's place back instead.
    local sample = EndMatch3Sample and EndMatch3Sample()
    if sampleBookLoaded and message:is("CompleteLevelCrossToBook") and not sample then
      CrossFadeWithLevelCompleteTo("BookLayer", "BookUpdateCardAtCross")
    else
      CrossFadeWithLevelCompleteTo(FirstScreenLayer(), "FirstScreenAtCross")
    end
  elseif message:is("SampleDevMode") then
    -- For the run only: the player file never holds "temp:" names.
    local on = not gameInfo:GetGlobalBool("temp:DevMode")
    gameInfo:SetGlobalBool("temp:DevMode", on)
    gameInfo:StatisticsEnable(on)
    Log_WriteMessage("GameLayer: developer mode and statistics " .. (on and "on" or "off"))
  elseif message:is("SampleProcessLogs") then
    gameInfo:ProcessLogs()
    Log_WriteMessage("GameLayer: the statistics summary is written")
  elseif message:is("LoseLife") then
    Log_WriteMessage("GameLayer: a life is lost, the level starts again")
    local field = GUI:getLayer("GameLayer"):getWidget("GameField")
    field:AcceptMessage(Message("StartLevelAfterLoseLife"))
    -- Started again as at first: its tasks run, and the first level, whose
    -- source no task opens, gets it opened here.
    field:AcceptMessage(Message("Start"))
    if gameInfo:GetLevel() == 0 then
      field:AcceptMessage(Message("OpenEnergySource"))
    end
  -- A Lua field the energy reached, and the editor of its text.
  elseif message:is("LuaField") then
    Log_WriteMessage("GameLayer: LuaField " .. message:getData())
    Sound:PlaySample("chime", false)
  elseif message:is("ShowClickMessageEdit") then
    Screen:pushLayer("ClickMessageEdit")
  elseif message:is("Save", "press") then
    GUI:getLayer("ClickMessageEdit"):getWidget("ClickMessageEdit"):AcceptMessage(Message("Save"))
    Screen:popLayer()
  end
end
