-- The minigames screen: a button starts its element's quest afresh, as the
-- quest's sample start does, and activates the scripted region that opens
-- the game. The way back to the first screen is the quest's own.
minigameButtons = {
  Mirror = {2, "open_mirror"},
  Locks = {2, "open_locks"},
  -- The Fire quest's book assembly and book shelf.
  BookAssembly = {1, "open_book_assembly"},
  BookShelf = {1, "open_book_shelf"},
  -- The Air quest's cogs and crystals, the Water quest's lever.
  Cogs = {0, "open_cogs"},
  Crystals = {0, "open_crystals"},
  Lever = {3, "open_lever"},
}

function MinigamesHandler(message)
  local game = minigameButtons[message:getPublisher()]
  if game and message:getData() == "press" then
    if not LoadQuestScreenOnce then
      dofile("Scripts/QuestLayer.lua")
    end
    LoadQuestScreenOnce()
    Screen:pushLayer("QuestLayer")
    InitQuestScreen(game[1])
    local quest = QuestScreenWidget()
    if quest then quest:AcceptMessage(Message("ActivateLuaRegion", game[2])) end
  elseif message:is("Back", "press") then
    Screen:popLayer()
  end
end
