-- The developer widgets' layers ("EditorList", "RenderTest"): the palette's tab
-- buttons select their tab, "Close" goes back to the editors' screen. Each
-- replaces the editors' screen while it is open, so nothing of that screen
-- shows through or under it.
function DeveloperWidgetsHandler(message)
  if message:getData() ~= "press" then
    return
  end
  local publisher = message:getPublisher()
  local tab = tonumber(string.match(publisher, "^Tab(%d+)$"))
  if tab then
    local layer = GUI:getLayer("EditorList")
    local palette = layer and layer:getWidget("RyushkaSelect")
    if palette then
      palette:AcceptMessage(Message("SelectTab", tab))
    end
  elseif publisher == "DeveloperWidgetsClose" then
    Screen:popLayer()
    if OpenEditorsScreen then OpenEditorsScreen() end
  end
end

-- The layers and their resources are read at the first opening (the palette's
-- previews use the decorations' pictures, which every start script loads).
function OpenDeveloperWidgets(layerName)
  if not developerWidgetsLoaded then
    LoadResource("DeveloperWidgetsResources.xml")
    GUI:LoadLayers("Layers/DeveloperWidgets.xml")
    developerWidgetsLoaded = true
  end
  if Screen:isLayerOnScreen("Editors") then Screen:RemoveLayer("Editors") end
  Screen:pushLayer(layerName)
end
