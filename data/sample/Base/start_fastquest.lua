-- "--mode=fastquest": straight into the quest of the element in questElement
-- (0 Air, 1 Fire, 2 Earth, 3 Water; 0 when unset). The first start's loading
-- runs without the load screen, so the quest's "Menu" button leads back to a
-- main menu that is set up and started.
function firstScreen()
  TellMainMenu("Start")
  OnFirstScreen()
  if not LoadQuestScreenOnce then dofile("Scripts/QuestLayer.lua") end
  LoadQuestScreenOnce()
  Screen:pushLayer("QuestLayer")
  InitQuestScreen(questElement or 0)
  Log_WriteMessage("Fast quest mode: the quest at once")
end
dofile("start.lua")
