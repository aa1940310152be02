-- "--mode=menu": straight to the main menu. The first start's loading runs
-- without the load screen and its click; the menu opens at once, so its own
-- buttons lead on (the book, the options, the sample screens) and "Quit" ends.
function firstScreen()
  Screen:pushLayer("MainMenu")
  TellMainMenu("Start")
  OnFirstScreen()
  Log_WriteMessage("Menu mode: the main menu at once")
end
dofile("start.lua")
