-- The transitions panel over the first screen. A zooming fader opens it and
-- another closes it; its buttons go to the stock-widget screen, each by its
-- own kind of transition, and that screen's "Back" returns the same way.
local kinds = {
  ByCrossFade = "CrossFade",
  ByLogo = "CrossFadeWithLogo",
  ByCircle = "CrossFadeCircle",
  AtOnce = "CrossFadeTime",
}

local function Box()
  return GUI:getLayer("FadesPanel"):getWidget("FadesBox")
end

function OpenFadesPanel()
  if Screen:isLayerOnScreen("FadesPanel") then return end
  Box():setColor(Color(255, 255, 255, 0))
  Screen:pushLayer("FadesPanel")
  FadeWidget(Box(), Color(255, 255, 255, 255), false)
end

function CloseFadesPanel()
  FadeWidget(Box(), Color(255, 255, 255, 0), true, "FadesPanel")
end

function FadesPanelHandler(message)
  if message:getData() ~= "press" then return end
  local publisher = message:getPublisher()
  if publisher == "Close" then
    CloseFadesPanel()
  elseif kinds[publisher] then
    LoadLayersOnce("Layers/StockWidgets.xml")
    stockWidgetsReachedBy = kinds[publisher]
    SwapScreensBy(stockWidgetsReachedBy, "StockWidgets")
  end
end
