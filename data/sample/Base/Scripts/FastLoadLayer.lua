-- The fast load's developer layer ("DebugLayer"): the main menu without the
-- load screen's zoom, or the end of the run.
function FastLoadHandler(message)
  if message:is("FastLoadMenu", "press") then
    Screen:setDebugLayer(nil)
    -- What the load screen's zoom hands over at its end, at once.
    putMessageToLayer(Message("Start", gameInfo:getName() == "" and "First run" or ""), "LoadScreen")
    TellMainMenu("Start")
    Log_WriteMessage("Fast load: to the main menu")
  elseif message:is("FastLoadQuit", "press") then
    StopApplication()
  end
end
