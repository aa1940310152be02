-- The stock-widget screen's handler: logs every message its widgets post,
-- takes the player's name from the edit box and drives the bar and the list.
stockWidgetMessages = 0

local function Widget(name)
  return GUI:getLayer("StockWidgets"):getWidget(name)
end

function StockWidgetsHandler(message)
  local publisher = message:getPublisher()
  local data = message:getData()
  stockWidgetMessages = stockWidgetMessages + 1
  Log_WriteMessage("StockWidgets: " .. publisher .. " " .. data .. " " .. message:getIntegerParam())
  if message:is("Layer", "Init") then
    Widget("Chapters"):AcceptMessage(Message("Set", "Air"))
    Widget("Loading"):AcceptMessage(Message("SetProgress", "100"))
    Screen:pushLayer("StockWidgetsDelegate")
  elseif message:is("Back", "press") then
    Screen:RemoveLayer("StockWidgetsDelegate")
    -- Reached by a transition the screen is alone: back the same way.
    if Screen:isLayerOnScreen("SampleScreens") then
      Screen:popLayer()
    else
      SwapScreensBy(stockWidgetsReachedBy, "SampleScreens")
    end
  elseif message:is("Ok", "press") then
    local name = Widget("PlayerName"):QueryState(Message("Text")):getData()
    Log_WriteMessage("StockWidgets: player name " .. name)
  elseif message:is("Volume") and data == "" then
    Widget("Loading"):AcceptMessage(Message("SetProgress", tostring(message:getIntegerParam())))
    Widget("Round"):AcceptMessage(Message("BlendFactor", math.floor(message:getIntegerParam() * 255 / 100)))
  end
end
