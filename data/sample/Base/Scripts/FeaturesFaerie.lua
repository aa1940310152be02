-- The "features" level's faerie scene: the air faerie appears, flies along
-- her spline and on to a point above the board, gives an "OK" hint there and
-- waits. Once it has played, her script function queues nothing more.
function StartFeaturesFaerieScene()
  if not air_faerie then
    return
  end
  air_faerie:SetPosition(140, 420)
  air_faerie:AddShow(false, false)
  air_faerie:FlyBySpline("FlyToPoint", "FlyToPoint")
  air_faerie:FlyTo("FlyToPoint", IPoint(560, 470), 1.5)
  air_faerie:AddText("S62FeaturesFaerieHint", IPoint(420, 440), 1.0, "left", "S62FeaturesFaerieSeen", "OK")
  air_faerie:AddWait(3)
end

-- Called every frame while a shown faerie's queue is empty on the field:
-- the scene was queued whole at the level's start, so nothing follows it.
function Math3Logic(name)
end

-- What the faeries ask of the scripts on the field, unless another screen's
-- script answers already.
SetTutorialState = SetTutorialState or function(message) end
SetCurrentTutorialState = SetCurrentTutorialState or function(message) end
GetCurrentTutorialState = GetCurrentTutorialState or function(name) return "" end
CheckFaerieMouseDown = CheckFaerieMouseDown or function(name) return false end
