-- The load screen's ("LoadScreen") handler. "start.lua" may run on a loader
-- thread, so it posts "Loading Done" to the layer and the widget is told here,
-- on the main thread. The widget's "Start" comes once the player has clicked:
-- the cross-fade to the main menu takes the load screen away. Without a player
-- the profiles screen comes first, and the menu after it.
firstRun = false

function LoadScreenHandler(message)
  if message:is("Loading Done") then
    GUI:getLayer("LoadScreen"):getWidget("LoadScreen"):AcceptMessage(Message("Loading Done"))
  elseif message:is("Start") then
    firstRun = message:getData() == "First run"
    if firstRun then
      Log_WriteMessage("Start: First run")
      LoadMenuLayersOnce("Layers/Profiles.xml")
      CrossFadeTo("Profiles", nil, "OnFirstScreen")
    else
      CrossFadeTo("MainMenu", nil, "OnFirstScreen")
    end
  end
end
