-- The cartoon screen's handler: the animation is uploaded and played while the
-- layer is on screen, stopped when it goes.
local function MultWidget()
  return GUI:getLayer("Mult"):getWidget("Mult")
end

function MultLayerHandler(message)
  if message:is("Layer", "Init") then
    local cartoon = MultWidget()
    cartoon:AcceptMessage(Message("Upload"))
    cartoon:AcceptMessage(Message("Reset"))
    cartoon:AcceptMessage(Message("Play"))
  elseif message:is("Layer", "Deinit") then
    local cartoon = MultWidget()
    cartoon:AcceptMessage(Message("Stop"))
    cartoon:AcceptMessage(Message("Release"))
  elseif message:is("MultBack", "press") then
    Screen:popLayer()
  end
end
