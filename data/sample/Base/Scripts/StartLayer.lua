-- The start layer's handler: remembers what the layer was last told.
startLayerState = "loaded"

function StartLayerHandler(message)
  if message:is("Layer") then
    startLayerState = message:getData()
  end
end
