-- The match-3 field's screen: "Back" returns to the first screen for now.
function GameLayerHandler(message)
  if message:is("Back", "press") then
    Screen:popLayer()
  end
end
