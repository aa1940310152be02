-- The widget-kit screen's handler: logs every message its widgets post, slides
-- the panel, recharges the fillable button and shows what it reacted to.
widgetKitMessages = 0
widgetKitLeftOn = true

local function Widget(name)
  return GUI:getLayer("WidgetKit"):getWidget(name)
end

local function Note(text)
  Widget("KitNote"):AcceptMessage(Message("ShowText", text))
  Log_WriteMessage("WidgetKit: note " .. text)
end

function WidgetKitHandler(message)
  local publisher = message:getPublisher()
  local data = message:getData()
  widgetKitMessages = widgetKitMessages + 1
  Log_WriteMessage("WidgetKit: " .. publisher .. " " .. data)
  if message:is("SlideOut", "press") then
    Widget("KitPanel"):AcceptMessage(Message("move to out", "", 2))
    Note("Sliding out")
  elseif message:is("SlideIn", "press") then
    Widget("KitPanel"):AcceptMessage(Message("move to in", "", 0))
    Note("Sliding in")
  elseif message:is("ToggleLeft", "press") then
    widgetKitLeftOn = not widgetKitLeftOn
    Widget("KitPanel"):AcceptMessage(Message(widgetKitLeftOn and "Enable left" or "Disable left"))
  elseif message:is("KitFill", "press") then
    Widget("KitFill"):AcceptMessage(Message("ResetFillable"))
    Note("Recharging")
  elseif message:is("KitRefresh") then
    Note("F5 pressed")
  elseif message:is("KitEnter") then
    Note("Enter pressed")
  elseif message:is("Back", "press") then
    Screen:popLayer()
  end
end
