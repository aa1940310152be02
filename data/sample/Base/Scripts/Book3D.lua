-- The 3D book bench's handler: the bench loads its files when the layer
-- comes up, and developer mode is on for the run while the layer is open,
-- so that its keys work; the player file never holds the switch.
function Book3DHandler(message)
  if message:is("Layer", "Init") then
    gameInfo:SetGlobalBool("temp:DevMode", true)
    GUI:getLayer("Book3D"):getWidget("Book3D"):AcceptMessage(Message("Initialize"))
  elseif message:is("Layer", "Deinit") then
    gameInfo:SetGlobalBool("temp:DevMode", false)
  elseif message:is("Book3DBack", "press") then
    gameInfo:SetGlobalBool("temp:DevMode", false)
    Screen:popLayer()
  end
end
