-- The start layer's handler: remembers what the layer was last told, and
-- "Widgets" opens the screen of the stock widgets.
startLayerState = "loaded"

function StartLayerHandler(message)
  if message:is("Layer") then
    startLayerState = message:getData()
  elseif message:is("Widgets", "press") then
    if not stockWidgetsLoaded then
      GUI:LoadLayers("Layers/StockWidgets.xml")
      stockWidgetsLoaded = true
    end
    Screen:pushLayer("StockWidgets")
  end
end
