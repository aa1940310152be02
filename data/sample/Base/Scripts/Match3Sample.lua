-- The first screen's "Play": the field's pictures, sounds, effects and its
-- layers are read the first time, then the field's screen comes up and starts
-- the player's level.
local match3Loaded = false

-- The levels the sample has files for: 0 "t01", 1 "t02", 2 "t03" and 3 "features".
local sampleLevels = {[0] = true, [1] = true, [2] = true, [3] = true}
-- The level table's names, which the player's "SaveLevel" holds.
local sampleLevelNames = {[0] = "t01", [1] = "t02", [2] = "t03", [3] = "features"}

function PlayMatch3Sample()
  if not match3Loaded then
    LoadResource("Match3Resources.xml")
    LoadEffects("Match3Effects.xml")
    LoadLayersOnce("Layers/GameLayer.xml")
    LoadLayersOnce("Layers/ClickMessageEdit.xml")
    LoadLayersOnce("Layers/LevelComplete.xml")
    match3Loaded = true
  end
  Screen:pushLayer("GameLayer")
  local level = gameInfo:GetLevel()
  if not sampleLevels[level] then
    level = 0
    gameInfo:SetLevel(0)
  end
  local field = GUI:getLayer("GameLayer"):getWidget("GameField")
  -- A level left in play was saved: the book's preparation restores it, and
  -- its source is open already.
  local saved = gameInfo:GetLocalBoolOrDef("GameSaved", false) and
    gameInfo:GetLocalString("SaveLevel") == sampleLevelNames[level]
  field:AcceptMessage(Message("PrepareLevelForBook"))
  field:AcceptMessage(Message("StartLevel"))
  field:AcceptMessage(Message("Start"))
  -- The first level's tutorial opens the source itself; later levels get it
  -- from their task queue on "Start" ("features" until its queue does).
  if not saved and (level == 0 or level == 3) then
    field:AcceptMessage(Message("OpenEnergySource"))
  end
end

-- What the field tells the scripts while a level runs.
function Match3Event(message)
  Log_WriteMessage("Match3Event: " .. message:getPublisher())
end

function StartLevelBGM(level)
  Sound:PlayTrack("music", true, 1)
end

function FromMatch3ToMainMenu()
  CrossFadeTo("MainMenu")
end

function FromMatch3ToBookWithLevelComplete()
  CrossFadeTo("MainMenu")
end

-- A level continued from its saved state asks here whether to go on; the
-- sample goes on at once.
function PushRestoreConfirm()
  Log_WriteMessage("PushRestoreConfirm")
  GUI:getLayer("GameLayer"):getWidget("GameField"):AcceptMessage(Message("Continue"))
end
