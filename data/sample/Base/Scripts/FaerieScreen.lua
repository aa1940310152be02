-- The faerie screen's handler: when the layer comes up the air faerie shows,
-- flies along her spline and to a point, waves, says hello and hides again.
function FaerieScreenScene()
  local faerie = air_faerie
  faerie:AcceptMessage(Message("Reset"))
  faerie:SetPosition(120, 220)
  faerie:AddShow(false, false)
  faerie:FlyBySpline("FlyToPoint", "FlyToPoint")
  faerie:FlyTo("FreeFlyAnimation", IPoint(520, 300), 1.5)
  faerie:AddAnimAction("Wave", 1, 2)
  faerie:AddText("FaerieHintHello", IPoint(500, 400), 0.2, "left", "FaerieScreenHello", "OK")
  faerie:AddWait(6)
  faerie:AddHide(false, false)
end

function FaerieScreenHandler(message)
  if message:is("Layer", "Init") then
    FaerieScreenScene()
  elseif message:is("Layer", "Deinit") then
    air_faerie:AcceptMessage(Message("Reset"))
  elseif message:is("FaerieBack", "press") then
    Screen:popLayer()
  end
end

-- What the faeries ask of the scripts.
function SetTutorialState(message)
  Log_WriteMessage("Faerie tutorial state: " .. message:getPublisher() .. " from " .. message:getData())
end

function SetCurrentTutorialState(message)
  Log_WriteMessage("Faerie current tutorial state of " .. message:getPublisher())
end

function CheckFaerieMouseDown(name)
  Log_WriteMessage("Faerie pressed: " .. name)
  return false
end
