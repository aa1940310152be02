-- The first screen's "Play": the field's pictures, sounds, effects and its
-- layer are read the first time, then the field's screen comes up.
local match3Loaded = false

function PlayMatch3Sample()
  if not match3Loaded then
    LoadResource("Match3Resources.xml")
    LoadEffects("Match3Effects.xml")
    LoadLayersOnce("Layers/GameLayer.xml")
    match3Loaded = true
  end
  Screen:pushLayer("GameLayer")
end

-- A level continued from its saved state asks here whether to go on; the
-- sample goes on at once.
function PushRestoreConfirm()
  Log_WriteMessage("PushRestoreConfirm")
  GUI:getLayer("GameLayer"):getWidget("GameField"):AcceptMessage(Message("Continue"))
end
