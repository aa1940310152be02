-- The kit gallery's handler: fills the selector with the profile names,
-- raises the progress bar a quarter at a time and opens the extras button's
-- document when it is pressed.
kitGalleryProgress = 0

local function Widget(name)
  return GUI:getLayer("KitGallery"):getWidget(name)
end

function KitGalleryFillProfiles()
  local selector = Widget("Profiles")
  selector:AcceptMessage(Message("Clear"))
  local count = gameInfo and gameInfo:getNumberOfPlayers() or 0
  for i = 0, count - 1 do
    selector:AcceptMessage(Message("Add", gameInfo:getPlayerName(i)))
  end
  if count == 0 then
    selector:AcceptMessage(Message("Add", "(no profiles yet)"))
  end
  local active = gameInfo and gameInfo:getName() or ""
  selector:AcceptMessage(Message("Set", active))
end

function KitGalleryHandler(message)
  if message:is("Layer", "Init") then
    KitGalleryFillProfiles()
  elseif message:is("Back", "press") then
    Screen:popLayer()
  elseif message:is("Raise", "press") then
    kitGalleryProgress = kitGalleryProgress + 0.25
    if kitGalleryProgress > 1 then
      kitGalleryProgress = 0
    end
    Widget("Progress"):AcceptMessage(Message("SetProgress", tostring(kitGalleryProgress)))
  elseif message:is("ReadMe", "press") then
    Widget("ReadMe"):AcceptMessage(Message("Execute"))
  elseif message:is("Profiles", "DoubleClick") then
    local item = Widget("Profiles"):QueryState(Message("CurrentItem")):getData()
    Log_WriteMessage("KitGallery: picked " .. item)
  end
end
