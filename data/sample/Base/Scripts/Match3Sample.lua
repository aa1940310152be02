-- The first screen's "Play": the field's pictures, sounds, effects and its
-- layers are read the first time, then the field's screen comes up and starts
-- the player's level.
local match3Loaded = false

-- The levels the sample has files for: 0 "t01", 1 "t02", 2 "t03", 3 "features"
-- and 4 .. 7 "t04" .. "t07".
local sampleLevels = {[0] = true, [1] = true, [2] = true, [3] = true, [4] = true, [5] = true, [6] = true, [7] = true}
-- The level table's names, which the player's "SaveLevel" holds.
local sampleLevelNames = {[0] = "t01", [1] = "t02", [2] = "t03", [3] = "features",
  [4] = "t04", [5] = "t05", [6] = "t06", [7] = "t07"}

-- The field's files, once in the run.
function LoadMatch3SampleOnce()
  if not match3Loaded then
    -- The quest screen may have read the list already, for the bonus sounds.
    if not match3ResourcesLoaded then
      LoadResource("Match3Resources.xml")
      match3ResourcesLoaded = true
    end
    LoadEffects("Match3Effects.xml")
    LoadLayersOnce("Layers/GameLayer.xml")
    LoadLayersOnce("Layers/ClickMessageEdit.xml")
    LoadLayersOnce("Layers/LevelComplete.xml")
    -- The field's faerie widget, loaded and never pushed, and the "features"
    -- level's faerie scene.
    LoadLayersOnce("Layers/FaerieLayer.xml")
    dofile("Scripts/FeaturesFaerie.lua")
    match3Loaded = true
  end
end

-- The sample's level is played on a held place: the player's own level and
-- stage come back when the field is left, and the player file never holds
-- the sample's. `level` (optional) picks a sample level.
function PlayMatch3Sample(level)
  LoadMatch3SampleOnce()
  Screen:pushLayer("GameLayer")
  gameInfo:HoldProgress()
  gameInfo:SetExtras(false)
  level = level or gameInfo:GetLevel()
  if not sampleLevels[level] then
    level = 0
  end
  gameInfo:SetLevel(level)
  gameInfo:SetLocalBool("Quest", false)
  gameInfo:DebugSetMinigame(false)
  local field = GUI:getLayer("GameLayer"):getWidget("GameField")
  local saved = Match3SampleLevelSaved(level)
  field:AcceptMessage(Message("PrepareLevelForBook"))
  field:AcceptMessage(Message("StartLevel"))
  field:AcceptMessage(Message("Start"))
  OpenMatch3SampleLevel(field, level, saved)
end

-- A level left in play was saved: the book's preparation restores it, and
-- its source is open already.
function Match3SampleLevelSaved(level)
  return gameInfo:GetLocalBoolOrDef("GameSaved", false) and
    gameInfo:GetLocalString("SaveLevel") == sampleLevelNames[level]
end

-- What a sample level needs once the field has started it.
function OpenMatch3SampleLevel(field, level, saved)
  -- The first level's tutorial opens the source itself; later levels get it
  -- from their task queue, when its tasks end.
  if not saved and level == 0 then
    field:AcceptMessage(Message("OpenEnergySource"))
  end
  -- "features" teaches its first two chains.
  if not saved and level == 3 then
    field:AcceptMessage(Message("RunTask", "M3FirstMatch"))
    field:AcceptMessage(Message("RunTask", "M3SecondMatch"))
  end
  if level == 3 then
    StartFeaturesFaerieScene()
  end
end

-- What the field and its tasks tell the scripts while a level runs. The
-- tutorials show their chain once the screen is dark, and close once it is
-- built; a presented bonus ends once it has landed.
local match3Answers = {
  OnStopEnergyTM = function(message) return Message("ShowSequence") end,
  OnInitTaskTut = function(message) return Message("ShowSequence") end,
  OnDestroySequence = function(message) return Message("CloseTask", message:getData()) end,
  OnStandBonus = function(message) return Message("EndShowBonusTutorial") end,
}

function Match3Event(message)
  Log_WriteMessage("Match3Event: " .. message:getPublisher())
  local answer = match3Answers[message:getPublisher()]
  if answer then
    GUI:getLayer("GameLayer"):getWidget("GameField"):AcceptMessage(answer(message))
  end
end

function StartLevelBGM(level)
  Sound:PlayTrack("music", true, 1)
end

-- Leaving a sample level gives the player's place back.
function EndMatch3Sample()
  if gameInfo:IsProgressHeld() then
    gameInfo:ReleaseProgress()
    return true
  end
  return false
end

function FromMatch3ToMainMenu()
  EndMatch3Sample()
  CrossFadeTo(FirstScreenLayer(), "FirstScreenAtCross")
end

-- Back to the book when it is loaded, else to the first screen.
function FromMatch3ToBookWithLevelComplete()
  if not EndMatch3Sample() and sampleBookLoaded then
    CrossFromMatch3ToBook()
  else
    CrossFadeTo(FirstScreenLayer(), "FirstScreenAtCross")
  end
end

-- A level continued from its saved state asks here whether to go on; the
-- sample goes on at once.
function PushRestoreConfirm()
  Log_WriteMessage("PushRestoreConfirm")
  GUI:getLayer("GameLayer"):getWidget("GameField"):AcceptMessage(Message("Continue"))
end
