-- The profiles screen's ("Profiles") handler: lists the players as the kit gallery
-- does, makes a new one from the typed name, selects and deletes. A player made or
-- chosen here goes on to the main menu (MainMenuProfileChosen).

local function Widget(name)
  return GUI:getLayer("Profiles"):getWidget(name)
end

function ProfilesFill()
  local list = Widget("ProfileList")
  list:AcceptMessage(Message("Clear"))
  for i = 0, gameInfo:getNumberOfPlayers() - 1 do
    list:AcceptMessage(Message("Add", gameInfo:getPlayerName(i)))
  end
  list:AcceptMessage(Message("Set", gameInfo:getName()))
end

local function Picked()
  return Widget("ProfileList"):QueryState(Message("CurrentItem")):getData()
end

-- A new player of the name, made the active one; false when the name is empty or taken.
function ProfilesCreate(name)
  name = gameInfo:stripSlashesFromPlayerName(name or "")
  if name == "" or gameInfo:isPlayerExist(name) then
    Log_WriteMessage("Profiles: no new player of the name '" .. name .. "'")
    return false
  end
  gameInfo:AddNewPlayer(name)
  gameInfo:setActivePlayer(name)
  Log_WriteMessage("Profiles: new player " .. name)
  MainMenuProfileChosen()
  return true
end

function ProfilesSelect(name)
  if name == "" or not gameInfo:isPlayerExist(name) then return false end
  gameInfo:setActivePlayer(name)
  Log_WriteMessage("Profiles: player " .. name)
  MainMenuProfileChosen()
  return true
end

function ProfilesDelete(name)
  if name == "" or not gameInfo:isPlayerExist(name) then return end
  gameInfo:DeletePlayer(name)
  Log_WriteMessage("Profiles: deleted " .. name)
  -- The first one left takes its place.
  if gameInfo:getNumberOfPlayers() > 0 and not gameInfo:isPlayerExist(gameInfo:getName()) then
    gameInfo:setActivePlayer(gameInfo:getPlayerName(0))
  end
  ProfilesFill()
end

function ProfilesHandler(message)
  if message:is("Layer", "Init") then
    ProfilesFill()
  elseif message:is("Create", "press") then
    ProfilesCreate(Widget("NewName"):QueryState(Message("Text")):getData())
  elseif message:is("Select", "press") or message:is("ProfileList", "DoubleClick") then
    ProfilesSelect(Picked())
  elseif message:is("Delete", "press") then
    ProfilesDelete(Picked())
  end
end
