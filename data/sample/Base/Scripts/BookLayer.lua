-- The book's screen: its pictures, the faerie widget's layer and the book's
-- layer, once in the run. The faerie layer is loaded beside the book and never
-- pushed: the book updates and draws the widget it registers.

-- A run that starts on the book has no first screen to read layer files once.
if not LoadLayersOnce then
  local loadedLayerFiles = {}
  function LoadLayersOnce(file)
    if not loadedLayerFiles[file] then
      GUI:LoadLayers(file)
      loadedLayerFiles[file] = true
    end
  end
end

function LoadBookScreenOnce()
  if bookScreenLoaded then return end
  LoadResource("BookResources.xml")
  LoadLayersOnce("Layers/FaerieLayer.xml")
  GUI:LoadLayers("Layers/Book.xml")
  bookScreenLoaded = true
end
